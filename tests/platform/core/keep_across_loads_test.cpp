/*
 * Checks that a root object may leave its scene during its own Awake without disturbing the waking
 * of the roots after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

/// Keeps its object across scene loads from its Awake, as the lasting objects of the game do.
class Keeper : public Component {
  VM_COMPONENT(Keeper)
 public:
  explicit Keeper(std::vector<std::string>* woken = nullptr) : woken_(woken) {}
  void Awake() override {
    if (woken_) woken_->push_back(object().name());
    // This moves the object out of the scene while that scene's roots are still being woken, so a
    // walk over the live list could pass over the next one.
    engine().keepAcrossLoads(object());
  }

 private:
  std::vector<std::string>* woken_;
};

VM_DEFINE_COMPONENT(Keeper)
void Keeper::describe(Describe<Keeper>&) {}

TEST(KeepAcrossLoads, AnAwakeThatKeepsItsRootDoesNotSkipTheNextRootsAwake) {
  std::vector<std::string> woken;
  Program engine;
  engine.registerScene("Lasting", [&](Scene& s) {
    for (const char* name : {"ForSound", "AnalyticsManager", "GogleAds"})
      s.createObject(name).addComponent<Keeper>(&woken);
  });
  engine.loadScene("Lasting");
  engine.tick();
  EXPECT_EQ(woken, (std::vector<std::string>{"ForSound", "AnalyticsManager", "GogleAds"}));
  // The emptied scene still counts as loaded.
  EXPECT_EQ(engine.loadedSceneNames(), (std::vector<std::string>{"Lasting", "DontDestroyOnLoad"}));
}

}  // namespace
}  // namespace vm
