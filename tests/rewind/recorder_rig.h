#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/program/Program.h"
#include "rewind/TimeKeeper.h"
#include "rewind/TimeKeeper_AI.h"
#include "vehicles/AICarDriving.h"

namespace vm {

/// Which recorder a case runs on: the player's class-wide one or an AI car's.
enum class Which { Player, AI };

/// A player's car and an AI car, each with its recorder, in a world whose
/// physics never steps: every pose is the one the test or a recorder set, so
/// sample k of a run can be told apart by its position x = k.
class RecorderRig : public testing::Test {
 protected:
  static EngineConfig stillPhysics() {
    EngineConfig config;
    config.fixedStep = 1e9;
    return config;
  }

  void SetUp() override {
    engine_.registerScene("Rec", [this](Scene& s) {
      player_ = &makeCar(s, "Car", "Player");
      player_->addComponent<TimeKeeper>();
      ai_ = &makeCar(s, "AI", "AICar");
      driver_ = &ai_->addComponent<AICarDriving>();
      aiKeeper_ = &ai_->addComponent<TimeKeeper_AI>();
    });
    engine_.loadScene("Rec");
    engine_.tick();
    // As when the play area resumes a drive: both windows empty, both recording.
    TimeKeeper::Reset(engine_);
    aiKeeper_->Reset();
  }

  static SceneObject& makeCar(Scene& s, const std::string& name, const std::string& tag) {
    SceneObject& car = s.createObject(name);
    car.setTag(tag);
    car.addComponent<BoxCollider>();
    car.addComponent<RigidBody>();
    return car;
  }

  /// Frame k puts both cars at x = k, heading k, velocity (0, 0, k) and waypoint index k, then runs.
  void recordFrames(int first, int last) {
    for (int k = first; k <= last; ++k) {
      for (SceneObject* car : {player_, ai_}) {
        car->transform().setPosition({static_cast<float>(k), 0, 0});
        car->transform().setEulerAngles({0, static_cast<float>(k % 360), 0});
        car->getComponent<RigidBody>()->setVelocity({0, 0, static_cast<float>(k)});
      }
      driver_->setWaypointIndex(k);
      engine_.tick();
    }
  }

  SceneObject& car() { return which_ == Which::Player ? *player_ : *ai_; }
  float carX() { return car().transform().position().x; }
  int& indexVal() { return which_ == Which::Player ? TimeKeeper::state(engine_).indexVal : aiKeeper_->indexVal; }
  int& rewindTill() { return which_ == Which::Player ? TimeKeeper::state(engine_).rewindTill : aiKeeper_->rewindTill; }
  bool& isRewinding() {
    return which_ == Which::Player ? TimeKeeper::state(engine_).isRewinding : aiKeeper_->isRewinding;
  }
  bool& isRecording() {
    return which_ == Which::Player ? TimeKeeper::state(engine_).isRecording : aiKeeper_->isRecording;
  }
  std::size_t samples() {
    return which_ == Which::Player ? TimeKeeper::state(engine_).samples.size() : aiKeeper_->samples().size();
  }
  float sampleX(std::size_t i) {
    return which_ == Which::Player ? TimeKeeper::state(engine_).samples[i].position.x
                                   : aiKeeper_->samples()[i].pose.position.x;
  }
  void rewind() {
    if (which_ == Which::Player) {
      TimeKeeper::Rewind(engine_);
    } else {
      aiKeeper_->Rewind();
    }
  }
  /// What the play area does when the player accepts a rewind: recording off, one off the cursor, hold at half.
  void startRewind() {
    isRecording() = false;
    indexVal() -= 1;
    rewindTill() = indexVal() / 2;
    isRewinding() = true;
  }

  Which which_ = Which::Player;
  Program engine_{stillPhysics()};
  SceneObject* player_ = nullptr;
  SceneObject* ai_ = nullptr;
  AICarDriving* driver_ = nullptr;
  TimeKeeper_AI* aiKeeper_ = nullptr;
};

}  // namespace vm
