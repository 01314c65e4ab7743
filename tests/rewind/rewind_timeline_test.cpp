/*
 * Drives one engine's rewind timeline through its phases and checks that the player's recorder and
 * the AI car's recorder change together. The first test records fifty frames, then freezes,
 * rewinds, scrubs and resumes in that order, as each phase starts from the state the one before it
 * left. The second switches the AI car off and on to show that the timeline's traffic list follows
 * it.
 */
#include "recorder_rig.h"
#include "rewind/RewindTimeline.h"

namespace vm {
namespace {

using RewindTimelineTest = RecorderRig;

TEST_F(RewindTimelineTest, FreezeRewindScrubAndResumeMoveEveryCarThroughThePhases) {
  RewindTimeline& timeline = RewindTimeline::of(engine_);
  TimeKeeperState& player = timeline.player();
  RigidBody& aiBody = *ai_->getComponent<RigidBody>();
  ASSERT_EQ(timeline.traffic().size(), 1u) << "the AI car's recorder joined when it was enabled";
  recordFrames(1, 50);

  timeline.freeze();
  EXPECT_EQ(timeline.phase(), RewindPhase::Frozen);
  EXPECT_FALSE(player.isRecording);
  EXPECT_FALSE(aiKeeper_->isRecording);
  EXPECT_TRUE(aiBody.isKinematic());
  EXPECT_FALSE(driver_->isRunnable());

  EXPECT_EQ(timeline.startAutomaticRewind(), 49) << "the cursor steps off the newest sample";
  EXPECT_EQ(timeline.phase(), RewindPhase::AutomaticRewind);
  EXPECT_EQ(player.rewindTill, 24);
  EXPECT_EQ(aiKeeper_->rewindTill, 24);
  EXPECT_TRUE(driver_->isRewinding());
  // Forty ticks leave room for the 25 samples between cursor 49 and the stop at 24 at one sample a
  // tick.
  for (int i = 0; i < 40; ++i) engine_.tick();
  EXPECT_FALSE(player.isRewinding) << "the playback holds at half the window";
  EXPECT_FALSE(aiKeeper_->isRewinding);

  timeline.scrubTo(10);
  EXPECT_EQ(timeline.phase(), RewindPhase::Scrubbing);
  EXPECT_EQ(player_->transform().position().x, 10.0f) << "sample 9 was taken in frame 10";
  // The AI car steps back from the player's cursor once the player's has moved: one sample behind.
  EXPECT_EQ(ai_->transform().position().x, 9.0f) << "the AI car follows the player's cursor";
  EXPECT_EQ(driver_->waypointIndex(), 9) << "with its waypoint index";

  timeline.resume();
  EXPECT_EQ(timeline.phase(), RewindPhase::Resumed);
  EXPECT_FALSE(aiBody.isKinematic());
  EXPECT_TRUE(driver_->isRunnable());
  EXPECT_FALSE(driver_->isRewinding());
  // Exactly one, so a missing routine and a doubled one both fail here.
  EXPECT_EQ(driver_->runningRoutines("AccidentCheck"), 1u);
  EXPECT_TRUE(player.isRecording);
  EXPECT_TRUE(aiKeeper_->isRecording);
  EXPECT_EQ(player.samples.size(), 0u);
  EXPECT_EQ(aiKeeper_->samples().size(), 0u);
}

TEST_F(RewindTimelineTest, ARecorderLeavesTheTimelineWhenItsCarIsDisabled) {
  RewindTimeline& timeline = RewindTimeline::of(engine_);
  ai_->setActive(false);
  EXPECT_TRUE(timeline.traffic().empty());
  timeline.freeze();  // nothing of the disabled car is touched
  EXPECT_FALSE(ai_->getComponent<RigidBody>()->isKinematic());
  ai_->setActive(true);
  // One and not two: the returning recorder is listed a single time.
  EXPECT_EQ(timeline.traffic().size(), 1u);
}

}  // namespace
}  // namespace vm
