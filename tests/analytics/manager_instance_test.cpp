/*
 * Checks that one AnalyticsManager serves a whole run: the first one moves to the scene that
 * outlives loads, and one that arrives with a later scene removes its own object. It also checks
 * the class-wide fields read and written by name, including the ready flag, which can only rise.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsManager.h"
#include "platform/core/Describe.h"
#include "platform/program/Program.h"
#include "scenes/SceneCatalog.h"

namespace vm {
namespace {

TEST(AnalyticsManagerInstance, TheFirstManagerIsKeptAcrossLoadsAndALaterOneRemovesItsObject) {
  Program engine;
  registerGameScenes(engine);
  EXPECT_EQ(AnalyticsManager::instance(engine), nullptr);
  engine.loadScene("AnalyticsTest");
  engine.tick();
  AnalyticsManager* first = AnalyticsManager::instance(engine);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameURL, nullptr);
  EXPECT_EQ(first->object().scene().name(), "DontDestroyOnLoad");

  // This load brings a second manager, which is gone after one frame. The object is counted by
  // name as well, since dropping only the component would leave an empty object behind.
  engine.loadScene("AnalyticsTest");
  engine.tick();
  EXPECT_EQ(AnalyticsManager::instance(engine), first);
  EXPECT_EQ(engine.findObjectsOfType<AnalyticsManager>(), std::vector<AnalyticsManager*>{first});
  int named = 0;
  engine.walkActive([&](SceneObject& o) { named += o.name() == "AnalyticsManager"; });
  EXPECT_EQ(named, 1);

  engine.loadScene("PlayArea");
  engine.tick();
  EXPECT_EQ(AnalyticsManager::instance(engine), first);
}

TEST(AnalyticsManagerInstance, TheClassWideFieldsReadByNameForTheAutomationProtocol) {
  Program engine;
  registerGameScenes(engine);
  engine.loadScene("AnalyticsTest");
  engine.tick();
  const TypeInfo* type = engine.knownType("AnalyticsManager");
  ASSERT_NE(type, nullptr);
  const ClassFieldInfo& ready = *type->classField("IsFirebaseInitied");
  EXPECT_EQ(ready.get(engine), false);
  EXPECT_EQ(type->classField("instance")->get(engine)["name"], "AnalyticsManager");

  // Writing false changes nothing; writing true marks the service ready as its report would.
  ready.set(engine, false);
  EXPECT_EQ(ready.get(engine), false);
  ready.set(engine, true);
  AnalyticsManager::SendSessionCount(engine);
  engine.tick();
  EXPECT_EQ(ready.get(engine), true);
  ready.set(engine, false);
  EXPECT_EQ(ready.get(engine), true) << "the flag never goes back";
  EXPECT_EQ(type->classField("SessionCount")->get(engine), 1);
  // Through this field the held parameters read as pairs of name and text, so the count 1 shows as
  // a string.
  EXPECT_EQ(type->classField("listOfParams")->get(engine), nlohmann::json::parse(R"([["count","1"]])"));
}

}  // namespace
}  // namespace vm
