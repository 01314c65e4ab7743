/*
 * Tests the order of a level's checkpoints, their colours and the moment the parking place
 * appears, on a tiny scene built by hand instead of the full play scene. Route sets the
 * preferences, builds one level slot, loads it and runs a frame, after which PlayArea has gathered
 * its checkpoints. The tests then pass them one at a time with EnableDisable and look at the
 * markers.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "platform/ui/ParticleSystem.h"
#include "play/PlayArea.h"
#include "state/PrefsKeys.h"

namespace vm {
namespace {

namespace keys = prefs_keys;

/// A play area with one level slot (mode 1, level 1) whose route has `count` checkpoints.
struct Route {
  // The engine owns the scene's objects, so the two pointers below are good only while this Route
  // lives. They are filled when the scene is built.
  Program engine;
  PlayArea* area = nullptr;
  SceneObject* parking = nullptr;

  // The preferences come first because the play area picks its slot from them. Mode 1, level 1 is
  // index 0 in both lists.
  explicit Route(int count) {
    engine.prefs().setInt(keys::kMode, 1);
    engine.prefs().setInt(keys::kSubMode, 1);
    engine.prefs().setInt(keys::kLevel, 1);
    // The builder captures the count by reference, so the scene has to be loaded inside this
    // constructor and not again later.
    engine.registerScene("Route", [&](Scene& s) {
      area = &s.createObject("Main Camera").addComponent<PlayArea>();
      SceneObject& obstacles = s.createObject("Obstacles");
      parking = &s.createObject("Parking", &obstacles);
      parking->setTag("ParkingPlace");
      obstacles.setActive(false);
      SceneObject& root = s.createObject("Checkpoints");
      // Nested groups and an inactive stray: the route is depth first and skips inactive objects.
      SceneObject* group = &root;
      for (int i = 0; i < count; ++i) {
        // The first two checkpoints hang on the root and the later ones in the group. With six,
        // that is 0 and 1 on the root and 2 to 5 in the group.
        if (i == 2) group = &s.createObject("Group", &root);
        SceneObject& c = s.createObject("CheckPoint", group);
        // The distance doubles as an identity: checkpoint i stands at z = 10 * i, which lets a
        // test read the collected order from the positions.
        c.transform().setPosition({0, 0, 10.0f * static_cast<float>(i)});
        c.addComponent<ParticleSystem>();
      }
      s.createObject("CheckPoint", &root).setActive(false);
      root.setActive(false);
      // Slots of other levels stay null, so a wrong index finds no route instead of a plausible
      // one.
      area->ObstaclePoint.assign(30, nullptr);
      area->AllCheckPoint.assign(30, nullptr);
      area->ObstaclePoint[0] = &obstacles;
      area->AllCheckPoint[0] = &root;
    });
    engine.loadScene("Route");
    engine.tick();
  }
  SceneObject& checkpoint(int i) { return *area->CheckPoint[static_cast<std::size_t>(i)]; }
  Color colour(int i) { return checkpoint(i).getComponent<ParticleSystem>()->startColor; }
  // Counts the checkpoints switched on themselves, whatever the state of their parents.
  int visible() {
    int n = 0;
    for (auto& c : area->CheckPoint) n += c->activeSelf();
    return n;
  }
};

TEST(Checkpoints, TheRouteIsCollectedDepthFirstWithGreenAheadAndOrangeAfter) {
  Route route(6);
  ASSERT_EQ(route.area->CheckPoint.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(route.checkpoint(i).transform().position().z, 10.0f * i);
  EXPECT_EQ(route.colour(0), route.area->Green);
  EXPECT_EQ(route.colour(1), route.area->Orange);
  EXPECT_EQ(route.checkpoint(0).tag(), "CheckPoint");
  // Two markers show at a time, the green one to drive to and the orange one after it.
  EXPECT_EQ(route.visible(), 2);
  EXPECT_FALSE(route.parking->activeSelf());
}

TEST(Checkpoints, PassingMovesTheMarkersOnAndShowsTheParkingPlaceWhenThreeRemain) {
  // For each route length: after how many passed checkpoints the parking place shows (0 = never).
  for (auto [count, showsAfter] : {std::pair{3, 0}, {4, 1}, {6, 3}}) {
    // The place appears once three checkpoints remain: with six after the third pass, with four
    // after the first. With three, the first pass already leaves two, so it never appears.
    Route route(count);
    for (int passed = 1; passed <= count; ++passed) {
      route.area->EnableDisable();
      EXPECT_EQ(route.area->CurrentCheckPoint, passed);
      EXPECT_FALSE(route.checkpoint(passed - 1).activeSelf());
      // After the last pass there is no next checkpoint to look at.
      if (passed < count) {
        EXPECT_EQ(route.checkpoint(passed).tag(), "CheckPoint");
        EXPECT_EQ(route.colour(passed), route.area->Green);
      }
      EXPECT_LE(route.visible(), 2);
      EXPECT_EQ(route.parking->activeSelf(), showsAfter != 0 && passed >= showsAfter)
          << count << " checkpoints, " << passed << " passed";
    }
    EXPECT_EQ(route.visible(), 0) << "no green checkpoint is left after the last";
    route.area->EnableDisable();
    EXPECT_EQ(route.area->CurrentCheckPoint, count) << "nothing more to pass";
  }
  Route route(4);
  // The smallest int would overflow if one were subtracted from it, so the index has to be checked
  // before it is used in arithmetic or as a subscript.
  for (int outOfRange : {-1, std::numeric_limits<int>::min()}) {
    route.area->CurrentCheckPoint = outOfRange;  // as the automation protocol may set it
    route.area->EnableDisable();
    EXPECT_EQ(route.area->CurrentCheckPoint, outOfRange) << "an index out of range passes nothing";
    EXPECT_FALSE(route.parking->activeSelf());
  }
}

}  // namespace
}  // namespace vm
