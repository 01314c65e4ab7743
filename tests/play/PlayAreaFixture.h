#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Text.h"
#include "play/PlayArea.h"
#include "scenes/SceneCatalog.h"
#include "state/LevelTable.h"
#include "state/PrefsKeys.h"

namespace vm::test {

namespace keys = prefs_keys;

/// A fresh run with the real scenes, a level chosen in the saved state and
/// the play scene loaded, as the loading screen would leave it.
class PlayAreaFixture : public ::testing::Test {
 protected:
  Program engine;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();

  PlayAreaFixture() {
    engine.log().addSink(log);
    registerGameScenes(engine);
  }

  /// Stores the choice and the level's parameters, loads "PlayArea" and runs its first frame.
  void play(int mode, int subMode, int level) {
    PrefsStore& prefs = engine.prefs();
    prefs.setInt(keys::kMode, mode);
    prefs.setInt(keys::kSubMode, subMode);
    prefs.setInt(keys::kLevel, level);
    if (auto row = levelParameters(mode, level)) {
      prefs.setInt(keys::kMyCar, row->car);
      prefs.setFloat(keys::kTargetTime, row->targetTime);
      prefs.setInt(keys::kTurnAround, row->turnAround);
    }
    engine.loadScene("PlayArea");
    engine.tick();
  }

  PlayArea& area() { return *PlayArea::shared(engine).instance; }
  bool shown(const Ref<Panel>& panel) { return panel && panel->shown(); }
  std::string text(const Ref<Text>& label) { return label ? label->text : "<none>"; }
  void seconds(double s) { engine.runFor(s); }
  int prefInt(const std::string& key) { return engine.prefs().getInt(key); }
};

}  // namespace vm::test
