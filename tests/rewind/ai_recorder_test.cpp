#include "platform/program/Program.h"
#include "recorder_rig.h"

namespace vm {
namespace {

/// What only an AI car's recorder does: the driver's waypoint index travels
/// with the pose, and outside its own playback the car follows the player's cursor.
class AIRecorder : public RecorderRig {
 protected:
  AIRecorder() { which_ = Which::AI; }
};

TEST_F(AIRecorder, RecordsFromItsStartAndTheDriversWaypointIndexTravelsWithThePose) {
  Program engine{stillPhysics()};
  engine.registerScene("One", [](Scene& s) {
    SceneObject& car = makeCar(s, "AI", "AICar");
    car.addComponent<AICarDriving>();
    car.addComponent<TimeKeeper_AI>();
  });
  engine.loadScene("One");
  engine.run(3);
  auto* keeper = engine.findObjectOfType<TimeKeeper_AI>();
  ASSERT_NE(keeper, nullptr);
  EXPECT_TRUE(keeper->isRecording) << "a car tagged AICar records from its start";
  EXPECT_EQ(keeper->samples().size(), 3u);
  EXPECT_EQ(keeper->AICar.get(), engine.findObjectOfType<AICarDriving>());

  recordFrames(1, 120);
  driver_->setWaypointIndex(-1);
  aiKeeper_->isRewinding = true;
  aiKeeper_->indexVal = 40;
  aiKeeper_->Rewind();
  EXPECT_EQ(driver_->waypointIndex(), 40) << "sample 39 was taken in frame 40";
}

TEST_F(AIRecorder, OutsideItsOwnPlaybackItTakesOverThePlayersCursor) {
  recordFrames(1, 250);
  // Both recorders rewound by themselves and now hold.
  TimeKeeperState& player = TimeKeeper::state(engine_);
  player.isRecording = aiKeeper_->isRecording = false;
  player.indexVal = aiKeeper_->indexVal = 99;

  // A slider move: the player's cursor is set, the player steps, then the AI car.
  player.indexVal = 150;
  TimeKeeper::Rewind(engine_);
  aiKeeper_->Rewind();
  EXPECT_EQ(player.indexVal, 149);
  EXPECT_EQ(aiKeeper_->indexVal, 148);
  EXPECT_FLOAT_EQ(player_->transform().position().x, player.samples[149].position.x);
  EXPECT_FLOAT_EQ(ai_->transform().position().x, aiKeeper_->samples()[148].pose.position.x);
  EXPECT_EQ(driver_->waypointIndex(), aiKeeper_->samples()[148].currentObj);

  // A player's cursor at 0 is still copied, and then nothing moves.
  player.indexVal = 0;
  ai_->transform().setPosition({-5, 0, 0});
  aiKeeper_->Rewind();
  EXPECT_EQ(aiKeeper_->indexVal, 0);
  EXPECT_FLOAT_EQ(ai_->transform().position().x, -5);
}

TEST_F(AIRecorder, ACarWithFewerSamplesThanThePlayerIsLeftWhereItIsByAScrub) {
  recordFrames(1, 250);
  aiKeeper_->Reset();
  recordFrames(251, 260);  // the AI window holds 10 samples, the player's 199
  ASSERT_EQ(aiKeeper_->samples().size(), 10u);
  driver_->setWaypointIndex(3);
  ai_->transform().setPosition({-5, 0, 0});

  TimeKeeper::state(engine_).indexVal = 150;
  aiKeeper_->Rewind();
  EXPECT_EQ(aiKeeper_->indexVal, 149);
  EXPECT_FLOAT_EQ(ai_->transform().position().x, -5);
  EXPECT_EQ(driver_->waypointIndex(), 3);

  // On its own playback from beyond its samples it steps into range and plays on.
  aiKeeper_->indexVal = 11;
  aiKeeper_->rewindTill = 5;
  aiKeeper_->isRewinding = true;
  aiKeeper_->isRecording = false;
  engine_.tick();
  EXPECT_EQ(aiKeeper_->indexVal, 10);
  EXPECT_FLOAT_EQ(ai_->transform().position().x, -5);
  engine_.tick();
  EXPECT_EQ(aiKeeper_->indexVal, 9);
  EXPECT_FLOAT_EQ(ai_->transform().position().x, 260);
}

}  // namespace
}  // namespace vm
