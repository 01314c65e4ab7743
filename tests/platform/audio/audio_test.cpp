/*
 * Checks how audio sources keep time, how the mixer pauses and limits volume, and which listener
 * counts as current. One source with a 0.25 s clip serves the timing tests, so expected states
 * follow from adding up the run times. Mixer and listener are looked up through the engine, which
 * gives separate engines separate state.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

struct AudioTest : ::testing::Test {
  // Must stay the first member: the speaker and its source are created from it as the fixture is
  // built, and members are set up in order of declaration.
  Program engine;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  SceneObject& speaker = engine.createObject("Speaker");
  AudioSource& click = speaker.addComponent<AudioSource>();

  void SetUp() override {
    engine.log().addSink(log);
    click.clip = "Button_Click";
    click.clipLength = 0.25f;
    engine.tick();
  }
};

TEST_F(AudioTest, AOneShotStopsByItselfAfterItsLengthOfRealTimeEvenWhileTheGameIsFrozen) {
  engine.time().setTimeScale(0);
  click.play();
  // With game time frozen, 0.2 s is still inside the clip and 0.3 s is past its end.
  engine.runFor(0.2);
  EXPECT_TRUE(click.isPlaying());
  engine.runFor(0.1);
  EXPECT_FALSE(click.isPlaying());
}

TEST_F(AudioTest, TheMixersPauseHoldsASourceWhereItIs) {
  click.play();
  engine.runFor(0.1);
  AudioMixer::of(engine).setPaused(true);
  // The pause is far longer than the clip, so it must not count as playing time. After it, 0.1 +
  // 0.2 = 0.3 s of sound passes the end.
  engine.runFor(1);
  EXPECT_TRUE(click.isPlaying());
  AudioMixer::of(engine).setPaused(false);
  engine.runFor(0.2);
  EXPECT_FALSE(click.isPlaying());
}

TEST_F(AudioTest, ALoopingSourcePlaysUntilStoppedOrItsObjectIsSwitchedOff) {
  click.loop = true;
  click.play();
  engine.runFor(2);
  EXPECT_TRUE(click.isPlaying());
  // Two seconds are eight lengths of the clip, so the play position has to wrap round instead of
  // growing.
  EXPECT_LT(click.time(), 0.25);
  click.stop();
  EXPECT_FALSE(click.isPlaying());

  click.play();
  speaker.setActive(false);
  EXPECT_FALSE(click.isPlaying());
  speaker.setActive(true);
  EXPECT_FALSE(click.isPlaying()) << "switching back on does not restart it";
}

TEST_F(AudioTest, PlayingAgainStartsTheClipFromItsStart) {
  click.play();
  engine.runFor(0.2);
  // The second start resets the position: 0.4 s have passed in all, but only 0.2 s since the
  // restart.
  click.play();
  engine.runFor(0.2);
  EXPECT_TRUE(click.isPlaying());
}

TEST_F(AudioTest, TheGlobalVolumeStaysBetweenSilentAndFull) {
  AudioMixer& mixer = AudioMixer::of(engine);
  EXPECT_EQ(mixer.volume(), 1);
  for (auto [given, kept] : {std::pair{0.0f, 0.0f}, {0.5f, 0.5f}, {3.0f, 1.0f}, {-1.0f, 0.0f}}) {
    mixer.setVolume(given);
    EXPECT_EQ(mixer.volume(), kept) << given;
  }
  // The loop leaves the first engine's mixer at 0, so a volume of 1 here shows that it is not
  // shared.
  Program fresh;
  EXPECT_EQ(AudioMixer::of(fresh).volume(), 1) << "every run starts at full volume";
}

TEST_F(AudioTest, ASecondListenerIsAWarningAndMovingTheListenerIsNot) {
  SceneObject& forSound = engine.createObject("ForSound");
  AudioListener& kept = forSound.addComponent<AudioListener>();
  EXPECT_EQ(AudioListener::current(engine), &kept);
  EXPECT_FALSE(log->contains("audio listeners"));

  // The play area's move: remove the listener, then add one to the camera.
  SceneObject& camera = engine.createObject("ChaseCamera");
  // The order matters: adding the new listener first would make two at once and bring the warning.
  // No tick is needed before the new one is current.
  engine.destroy(kept);
  AudioListener& moved = camera.addComponent<AudioListener>();
  EXPECT_EQ(AudioListener::current(engine), &moved);
  EXPECT_FALSE(log->contains("audio listeners"));

  forSound.addComponent<AudioListener>();
  EXPECT_TRUE(
      log->contains("There are 2 audio listeners in the scene. Please ensure there is always exactly one "
                    "audio listener in the scene."));
}

}  // namespace
}  // namespace vm
