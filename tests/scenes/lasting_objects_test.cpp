#include <gtest/gtest.h>

#include "analytics/AnalyticsManager.h"
#include "menu/BGSound.h"
#include "online/GoogleMobileAdsDemoScript.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"

namespace vm {
namespace {

/// How many live copies of each lasting object the run holds.
struct LastingCounts {
  std::size_t analytics, sound, hub;
  bool operator==(const LastingCounts&) const = default;
};

LastingCounts countLasting(Engine& engine) {
  return {engine.findObjectsOfType<AnalyticsManager>().size(), engine.findObjectsOfType<BGSound>().size(),
          engine.findObjectsOfType<GoogleMobileAdsDemoScript>().size()};
}

// A run started past the start-up (as --scene does) still has the analytics
// front, the sound object and the rewarded-video hub, once each, and the
// scenes after it neither copy nor replace them.
TEST(LastingObjects, ARunStartedInAnySceneHasEachLastingObjectOnceForTheWholeRun) {
  for (const char* start : {"ChooseMode", "Loading", "PlayArea"}) {
    Program engine;
    registerGameScenes(engine);
    engine.loadScene(start);
    engine.tick();
    EXPECT_EQ(countLasting(engine), (LastingCounts{1, 1, 1})) << start;
    ASSERT_NE(engine.find("GogleAds"), nullptr) << start;
    ASSERT_NE(engine.find("ForSound"), nullptr) << start;
    AnalyticsManager* analytics = AnalyticsManager::instance(engine);
    BGSound* sound = BGSound::Instance(engine);
    GoogleMobileAdsDemoScript* hub = GoogleMobileAdsDemoScript::Instance(engine);
    for (const char* next : {"ChooseMode", "PlayArea", "Loading"}) {
      engine.loadScene(next);
      engine.tick();
      EXPECT_EQ(countLasting(engine), (LastingCounts{1, 1, 1})) << start << " then " << next;
      EXPECT_EQ(AnalyticsManager::instance(engine), analytics) << start << " then " << next;
      EXPECT_EQ(BGSound::Instance(engine), sound) << start << " then " << next;
      EXPECT_EQ(GoogleMobileAdsDemoScript::Instance(engine), hub) << start << " then " << next;
    }
  }
}

}  // namespace
}  // namespace vm
