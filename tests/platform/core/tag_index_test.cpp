/*
 * Applies a scripted series of scene changes and looks up one tag after each, comparing the names
 * and their order. The steps build on each other, so adding, removing or reordering one alters the
 * lists expected after it. The single lookup must agree with the front of the full list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/program/Program.h"

namespace vm {
namespace {

std::vector<std::string> namesTagged(const Engine& engine, const std::string& tag) {
  std::vector<std::string> names;
  for (const SceneObject* o : engine.findAllWithTag(tag)) names.push_back(o->name());
  return names;
}

// Every change of the scenes between two lookups shows in the next one: the lookups are
// kept from one to the next, so a change that went unnoticed would leave them stale.
TEST(TagLookup, KeptListFollowsEveryChangeOfTheScenes) {
  Program engine;
  engine.registerScene("S", [](Scene& s) {
    SceneObject& lot = s.createObject("lot");
    for (const char* name : {"a", "b", "c"}) s.createObject(name, &lot).setTag("AICar");
    // c starts inactive, which is why the first lookup gives only a and b.
    lot.children().back()->setActive(false);
    s.createObject("x");
  });
  engine.loadScene("S");
  engine.tick();
  // Only active objects are walked, so a step may name an object here only while it is active.
  auto named = [&](const std::string& name) {
    SceneObject* found = nullptr;
    engine.walkActive([&](SceneObject& o) {
      if (o.name() == name) found = &o;
    });
    return found;
  };
  // Fetched before the steps run, because named() could not find c while it is inactive. No step
  // uses these pointers after the scene is loaded anew.
  SceneObject* lot = engine.find("lot");
  SceneObject* c = lot->children().back().get();
  struct Step {
    const char* change;
    std::function<void()> apply;
    std::vector<std::string> tagged;
  };
  // The order follows the hierarchy, not the time of tagging: c comes before x while it is under
  // lot, but after x once it moves to the top level.
  const std::vector<Step> steps = {
      {"nothing yet", [] {}, {"a", "b"}},
      {"an inactive car switched on", [&] { c->setActive(true); }, {"a", "b", "c"}},
      {"a car destroyed, still in the scene", [&] { engine.destroy(*named("a")); }, {"b", "c"}},
      {"the destroyed car removed", [&] { engine.tick(); }, {"b", "c"}},
      {"an object tagged", [&] { named("x")->setTag("AICar"); }, {"b", "c", "x"}},
      {"a car's tag taken off", [&] { named("b")->setTag("Untagged"); }, {"c", "x"}},
      {"the cars' parent switched off", [&] { lot->setActive(false); }, {"x"}},
      {"a car moved out of the switched-off parent", [&] { c->setParent(nullptr); }, {"x", "c"}},
      {"a car created", [&] { engine.createObject("d").setTag("AICar"); }, {"x", "c", "d"}},
      {"the scene loaded anew",
       [&] {
         engine.loadScene("S");
         engine.tick();
       },
       {"a", "b"}},
  };
  for (const Step& step : steps) {
    step.apply();
    EXPECT_EQ(namesTagged(engine, "AICar"), step.tagged) << "after " << step.change;
    const SceneObject* first = engine.findWithTag("AICar");
    ASSERT_NE(first, nullptr) << "after " << step.change;
    EXPECT_EQ(first->name(), step.tagged.front()) << "after " << step.change;
  }
  EXPECT_TRUE(engine.findAllWithTag("Nobody").empty());
}

}  // namespace
}  // namespace vm
