/*
 * Drives a Waiter component through engine frames to check when routines start, resume and end,
 * and when invoked operations run. A routine runs inside startRoutine up to its first co_await;
 * its later steps happen during tick() or run(n), and the tests read Waiter's counters in between.
 * The frame counts below fit a step of 1/60 second.
 */
#include <gtest/gtest.h>

#include "platform/core/Describe.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

/// A component whose routines count their steps.
class Waiter : public Component {
  VM_COMPONENT(Waiter)
 public:
  int resumedAfterWait = 0;
  int frames = 0;
  int calls = 0;
  double resumedAt = -1;

  Routine WaitHalf() {
    co_await WaitForSeconds{0.5};
    resumedAt = engine().time().time();
    ++resumedAfterWait;
  }
  Routine CountFrames() {
    for (;;) {
      ++frames;
      co_await NextFrame{};
    }
  }
  Routine StopsItself() {
    ++frames;
    stopRoutine("StopsItself");
    ++calls;  // runs on: a routine that stops itself ends at its next wait
    co_await NextFrame{};
    ++calls;
  }
  void Poke() { ++calls; }
};

VM_DEFINE_COMPONENT(Waiter)
void Waiter::describe(Describe<Waiter>& d) {
  // StopsItself is not registered here, so its test hands the routine object to startRoutine along
  // with the name; the others start by name alone.
  d.routine("WaitHalf", &Waiter::WaitHalf).routine("CountFrames", &Waiter::CountFrames).op("Poke", &Waiter::Poke);
}

struct RoutineTest : ::testing::Test {
  Program engine;
  Waiter* waiter = nullptr;
  // The scene's builder sets waiter, so it may be used only once the scene has been loaded and a
  // frame has run.
  void SetUp() override {
    engine.registerScene("S", [&](Scene& s) { waiter = &s.createObject("w").addComponent<Waiter>(); });
    engine.loadScene("S");
    engine.tick();
  }
};

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFirstFrameAtWhichTheTimeHasPassed) {
  const double start = engine.time().time();
  ASSERT_TRUE(waiter->startRoutine("WaitHalf"));
  // 29 frames are about 0.483 seconds, short of 0.5; the 30th frame reaches it.
  engine.run(29);
  EXPECT_EQ(waiter->resumedAfterWait, 0);
  engine.tick();
  EXPECT_EQ(waiter->resumedAfterWait, 1);
  EXPECT_NEAR(waiter->resumedAt - start, 0.5, 1e-9);
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZero) {
  waiter->startRoutine("WaitHalf");
  engine.time().setTimeScale(0);
  engine.run(120);
  EXPECT_EQ(waiter->resumedAfterWait, 0);
  engine.time().setTimeScale(1);
  // The 120 frames at scale zero added nothing to the wait, so it takes these 30 running frames to
  // complete it.
  engine.run(30);
  EXPECT_EQ(waiter->resumedAfterWait, 1);
}

TEST_F(RoutineTest, NextFrameRoutinesRunOncePerFrameEvenWhenPaused) {
  waiter->startRoutine("CountFrames");
  EXPECT_EQ(waiter->frames, 1) << "a routine runs at once up to its first wait";
  engine.time().setTimeScale(0);
  engine.run(5);
  // One count from the start plus one for each of five frames: 1 + 5 = 6.
  EXPECT_EQ(waiter->frames, 6);
}

TEST_F(RoutineTest, StopByNameEndsEveryInstanceOfThatName) {
  waiter->startRoutine("CountFrames");
  waiter->startRoutine("CountFrames");
  waiter->startRoutine("WaitHalf");
  EXPECT_EQ(waiter->runningRoutines("CountFrames"), 2u);
  waiter->stopRoutine("CountFrames");
  const int frames = waiter->frames;
  engine.run(40);
  EXPECT_EQ(waiter->frames, frames);
  EXPECT_EQ(waiter->resumedAfterWait, 1) << "other names keep running";
}

TEST_F(RoutineTest, ARoutineThatStopsItselfRunsToItsNextWaitAndEnds) {
  // The stop request arrives while the routine is still inside its first step. The first ++calls
  // therefore runs, but the one after the wait never does, and calls stays at 1.
  waiter->startRoutine("StopsItself", waiter->StopsItself());
  EXPECT_EQ(waiter->calls, 1);
  engine.run(3);
  EXPECT_EQ(waiter->calls, 1);
  EXPECT_EQ(waiter->runningRoutines("StopsItself"), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentsObject) {
  waiter->startRoutine("CountFrames");
  waiter->object().setActive(false);
  // Switching the object off ends its routines rather than pausing them, so the test starts a new
  // one after switching it on again.
  EXPECT_EQ(waiter->runningRoutines("CountFrames"), 0u);
  waiter->object().setActive(true);
  waiter->startRoutine("CountFrames");
  const int frames = waiter->frames;
  engine.destroy(waiter->object());
  EXPECT_EQ(waiter->runningRoutines("CountFrames"), 0u) << "destroying the object ends its routines at once";
  EXPECT_EQ(waiter->frames, frames);
  engine.run(2);  // the object is removed; a routine resumed now would touch freed memory
}

TEST_F(RoutineTest, InvokeCallsTheOperationByNameAfterScaledDelayAndCanBeCancelled) {
  waiter->invoke("Poke", 0.3);
  EXPECT_TRUE(waiter->isInvoking("Poke"));
  // 0.3 seconds is 18 frames: after 17 only about 0.283 have passed.
  engine.run(17);
  EXPECT_EQ(waiter->calls, 0);
  engine.tick();
  EXPECT_EQ(waiter->calls, 1);
  EXPECT_FALSE(waiter->isInvoking("Poke"));

  waiter->invoke("Poke", 0.3);
  waiter->cancelInvoke("Poke");
  engine.run(30);
  EXPECT_EQ(waiter->calls, 1);
}

TEST_F(RoutineTest, RoutinesCannotStartOnAnInactiveObject) {
  // The test keeps its own share of the sink so that it can read the refusal after the log has
  // been given it.
  auto capture = std::make_shared<CaptureLogSink>();
  engine.log().addSink(capture);
  waiter->object().setActive(false);
  waiter->startRoutine("CountFrames");
  EXPECT_EQ(waiter->frames, 0);
  EXPECT_TRUE(capture->contains("not started"));
}

}  // namespace
}  // namespace vm
