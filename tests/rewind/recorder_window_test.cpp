/*
 * Runs one set of window rules against both recorders by instantiating each case once per value of
 * Which. The set-up stores the parameter in which_, and the rig's accessors then route cursor,
 * flags and samples to that recorder. Frame k of a recording puts the car at x = k, so after
 * moving the cursor by frames or direct rewind calls, a case can tell from the car's x which
 * sample was applied.
 */
#include "recorder_rig.h"

namespace vm {
namespace {

// GoogleTest appends this to the test names, so it must stay unique per value and use only
// letters, digits or underscores.
std::string nameOf(const testing::TestParamInfo<Which>& info) { return info.param == Which::Player ? "Player" : "AI"; }

/// The window rules, the same for the player's recorder and an AI car's.
class RecorderWindow : public RecorderRig, public testing::WithParamInterface<Which> {
 protected:
  void SetUp() override {
    which_ = GetParam();
    RecorderRig::SetUp();
  }
};

TEST_P(RecorderWindow, FillsToTheLimitThenKeepsOneSampleFewerThanItsIndex) {
  struct Case {
    int frames;
    std::size_t samples;
    int indexVal;
  };
  // The cases give running totals, so each records only the difference: the third adds just frame
  // 200, which drops the oldest sample while the index still reaches 200.
  int recorded = 0;
  for (const Case& c : {Case{150, 150, 150}, Case{199, 199, 199}, Case{200, 199, 200}, Case{260, 199, 200}}) {
    recordFrames(recorded + 1, c.frames);
    recorded = c.frames;
    EXPECT_EQ(samples(), c.samples) << "after " << c.frames << " frames";
    EXPECT_EQ(indexVal(), c.indexVal) << "after " << c.frames << " frames";
  }
  // The oldest samples went first: the window is the last 199 frames, oldest first.
  EXPECT_FLOAT_EQ(sampleX(0), 62);
  EXPECT_FLOAT_EQ(sampleX(198), 260);
}

TEST_P(RecorderWindow, RewindFromAFullWindowPlaysBackHalfOneSamplePerFrameAndHolds) {
  recordFrames(1, 250);  // the window holds frames 52 .. 250
  startRewind();
  ASSERT_EQ(indexVal(), 199);
  ASSERT_EQ(rewindTill(), 99);

  // The cursor moves before the pose is applied, so step 1 shows sample 198, the newest, from
  // frame 250.
  for (int step = 1; step <= 100; ++step) {
    engine_.tick();
    ASSERT_EQ(indexVal(), 199 - step);
    ASSERT_FLOAT_EQ(carX(), sampleX(static_cast<std::size_t>(199 - step))) << "step " << step;
  }
  EXPECT_FLOAT_EQ(carX(), 52 + 99);
  EXPECT_TRUE(isRewinding()) << "the hold is found on the next frame";

  engine_.tick();
  EXPECT_FALSE(isRewinding());
  engine_.run(5);
  EXPECT_EQ(indexVal(), 99);
  EXPECT_FLOAT_EQ(carX(), 52 + 99);
  EXPECT_EQ(samples(), 199u) << "a hold keeps the window";
}

TEST_P(RecorderWindow, StepsTakenMeanwhileShortenTheAutomaticPlayback) {
  recordFrames(1, 250);
  startRewind();
  for (int i = 0; i < 10; ++i) rewind();
  EXPECT_EQ(indexVal(), 189);
  int frames = 0;
  // The bound ends the loop if a playback never holds.
  while (isRewinding() && frames < 500) {
    engine_.tick();
    ++frames;
  }
  EXPECT_EQ(frames, 91) << "90 steps, then the frame that finds the hold";
  EXPECT_EQ(indexVal(), 99);
}

TEST_P(RecorderWindow, ALongFrameStepsBackOnceMorePerWholeSecond) {
  recordFrames(1, 250);
  startRewind();
  // One step for the frame and one for its whole second, 199 to 197; 0.99 s below adds no extra
  // step.
  engine_.tick(1.5);
  EXPECT_EQ(indexVal(), 197);
  EXPECT_FLOAT_EQ(carX(), sampleX(197));
  engine_.tick(0.99);
  EXPECT_EQ(indexVal(), 196);
}

TEST_P(RecorderWindow, RewindAtTheStartOfTheWindowChangesNothing) {
  recordFrames(1, 20);
  // Outside its own playback an AI recorder copies the player's cursor, so both must be 0.
  TimeKeeper::state(engine_).indexVal = 0;
  indexVal() = 0;
  car().transform().setPosition({-5, 0, 0});
  rewind();
  EXPECT_EQ(indexVal(), 0);
  EXPECT_FLOAT_EQ(carX(), -5);
  EXPECT_EQ(samples(), 20u);
}

TEST_P(RecorderWindow, RecordingDuringARewindAppendsWithoutDropping) {
  recordFrames(1, 250);
  startRewind();
  isRecording() = true;
  recordFrames(251, 252);
  EXPECT_EQ(samples(), 201u);
  EXPECT_EQ(indexVal(), 199) << "each frame counts one sample in and steps one back";

  isRewinding() = false;
  recordFrames(253, 255);
  EXPECT_EQ(samples(), 201u) << "after the rewind one is dropped for each one added";
  EXPECT_EQ(indexVal(), 200);
}

TEST_P(RecorderWindow, DisablingEmptiesTheWindowAndLeavesRecordingOn) {
  recordFrames(1, 250);
  startRewind();
  engine_.run(3);
  // Takes effect at once, with no frame run in between.
  car().setActive(false);
  EXPECT_EQ(samples(), 0u);
  EXPECT_EQ(indexVal(), 0);
  EXPECT_EQ(rewindTill(), 0);
  EXPECT_FALSE(isRewinding());
  EXPECT_TRUE(isRecording());

  car().setActive(true);
  recordFrames(1, 5);
  EXPECT_EQ(samples(), 5u);
  EXPECT_EQ(indexVal(), 5);
}

TEST_P(RecorderWindow, APlaybackStepRestoresPositionHeadingAndVelocity) {
  recordFrames(1, 120);
  indexVal() = 100;                                            // a cursor set by the slider, within the window
  if (GetParam() == Which::AI) aiKeeper_->isRewinding = true;  // on its own cursor
  rewind();
  // Sample 99 was taken in frame 100, hence the expected 100s below.
  EXPECT_EQ(indexVal(), 99);
  EXPECT_EQ(car().transform().position(), Vec3(100, 0, 0));
  EXPECT_NEAR(car().transform().eulerAngles().y, 100, 1e-3);
  const Vec3 v = car().getComponent<RigidBody>()->velocity();
  EXPECT_NEAR(v.z, 100, 1e-3);
  EXPECT_NEAR(v.x, 0, 1e-3);
}

TEST_P(RecorderWindow, ACursorBeyondTheSamplesMovesNoCar) {
  recordFrames(1, 30);
  car().transform().setPosition({-5, 0, 0});
  indexVal() = 80;
  if (GetParam() == Which::AI) aiKeeper_->isRewinding = true;
  rewind();
  // The cursor still steps, though sample 79 does not exist among the 30.
  EXPECT_EQ(indexVal(), 79);
  EXPECT_FLOAT_EQ(carX(), -5);
}

INSTANTIATE_TEST_SUITE_P(Recorders, RecorderWindow, testing::Values(Which::Player, Which::AI), nameOf);

}  // namespace
}  // namespace vm
