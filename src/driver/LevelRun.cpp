/*
 * Plays one level from its loading screen to its end and records how it went. The level must have
 * been entered beforehand; the code then ticks the engine until the player's car is there, makes
 * sure a `Driver` exists, and goes on ticking while it watches the play area's panels. It does not
 * steer: it only counts crashes and rewinds as they appear and takes the outcome from the closing
 * panel.
 */
#include "driver/LevelRun.h"

#include <cmath>
#include <cstdlib>

#include "driver/Driver.h"
#include "driver/LevelReader.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "play/PlayArea.h"
#include "state/Loading.h"
#include "state/StateHash.h"
#include "vehicles/VehicleController.h"

namespace vm {

namespace {

/// Seconds of game time allowed for the loading screen to open the play scene.
constexpr double kLoadingLimit = 10;

bool shown(const Ref<Panel>& panel) { return panel && panel->shown(); }

/// Stars of the win panel's picture: index + 1 of the matching win-star picture.
int starsShown(const PlayArea& area) {
  // The place of the shown texture in the array gives the count, so a match at index 2 means three
  // stars. No picture or no match gives 0.
  const RawImage* image = area.panels().GameWinStars.get();
  if (!image || !image->texture) return 0;
  for (std::size_t i = 0; i < area.panels().GameWinStarTex.size(); ++i)
    if (area.panels().GameWinStarTex[i] == *image->texture) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

nlohmann::json toJson(const LevelResult& r) {
  // The time is rounded to hundredths, so 12.3456 is written as 12.35. `simulatedSeconds` is left
  // out of the object.
  return {{"mode", r.mode},
          {"submode", r.subMode},
          {"level", r.level},
          {"result", r.result},
          {"time", std::round(r.time * 100) / 100},
          {"stars", r.stars},
          {"score", r.score},
          {"crashes", r.crashes},
          {"rewinds", r.rewindsUsed},
          {"heading", r.parkingHeading},
          {"hash", r.hash}};
}

void enterLevel(Engine& engine, int mode, int subMode, int level) {
  // The choice must be stored before the load, because the loading scene sets the level up from
  // it.
  chooseLevel(engine.prefs(), mode, subMode, level);
  engine.loadScene("Loading");
}

bool openPlayArea(Engine& engine) {
  const LevelReader reader(engine);
  const double began = engine.time().time();
  engine.tick();  // a scene load asked for takes effect: the play area left behind is gone
  while (!reader.playerController() && engine.time().time() - began < kLoadingLimit) engine.tick();
  // Asked afresh, since the loop ends both on success and on running out of time.
  return reader.playerController() != nullptr;
}

LevelResult playLevel(Engine& engine, int mode, int subMode, int level, double limitSeconds) {
  LevelResult result;
  result.mode = mode;
  result.subMode = subMode;
  result.level = level;
  const double began = engine.time().time();
  const LevelReader reader(engine);

  PlayArea* area = openPlayArea(engine) ? reader.playArea() : nullptr;
  if (!area) {
    // The result keeps its default "timeout" here, with the hash as the only measured value.
    engine.log().error("autoplay: the play scene did not open");
    result.hash = stateHashText(engine);
    return result;
  }
  if (!engine.findObjectOfType<Driver>()) engine.createObject("Driver").addComponent<Driver>();

  // Both flags hold the previous frame's state, so a panel shown for sixty frames on end counts
  // once.
  bool crashShown = false, rewinding = false;
  // A level frozen for good (a rewind offer nobody answers) still ends: the clock
  // stands still then, so the frames themselves are counted too.
  const double unscaledBegan = engine.time().unscaledTime();
  // With a limit of 300 this ends the run after about 310 unscaled seconds, even if the level
  // clock never gets there.
  while (engine.time().unscaledTime() - unscaledBegan < limitSeconds + kLoadingLimit) {
    engine.tick();
    // Fetched anew after each tick, because a tick can replace the scene. If the area is gone, the
    // time and the win figures keep their defaults.
    area = reader.playArea();
    if (!area) break;
    const bool crash = shown(area->panels().CrashAlert);
    if (crash && !crashShown) ++result.crashes;
    crashShown = crash;
    const bool rewind = area->controlsShown();
    if (rewind && !rewinding) ++result.rewindsUsed;
    rewinding = rewind;
    // The win is tested first, so it stands if both panels show in one frame. The counts above
    // come earlier still, so a crash in the final frame is included.
    if (shown(area->panels().GameWinAlert)) {
      result.result = "win";
      break;
    }
    if (shown(area->panels().GameLossAlert)) {
      result.result = "loss";
      break;
    }
    if (area->elapsed() > limitSeconds) break;
  }
  if (area) {
    result.time = area->elapsed();
    if (result.result == "win") {
      result.stars = starsShown(*area);
      // Text that does not begin with a number gives 0.
      if (const Text* score = area->panels().GameWinScoreTxt.get()) result.score = std::atoi(score->text.c_str());
      if (const VehicleController* car = reader.playerController())
        result.parkingHeading = static_cast<int>(car->transform().localEulerAngles().y);
    }
  }
  result.simulatedSeconds = engine.time().time() - began;
  result.hash = stateHashText(engine);
  return result;
}

}  // namespace vm
