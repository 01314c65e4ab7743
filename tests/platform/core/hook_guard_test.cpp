#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Describe.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/program/Program.h"
#include "platform/ui/Button.h"

namespace vm {
namespace {

/// Throws from the hook named in `failIn`, and counts the hooks it saw.
class Faulty : public Component {
  VM_COMPONENT(Faulty)
 public:
  std::string failIn;
  int updates = 0;
  int disables = 0;
  int collisions = 0;

  void Awake() override { failIf("Awake"); }
  void OnEnable() override { failIf("OnEnable"); }
  void Start() override { failIf("Start"); }
  void Update() override {
    ++updates;
    failIf("Update");
  }
  void LateUpdate() override { failIf("LateUpdate"); }
  void OnDisable() override {
    ++disables;
    failIf("OnDisable");
  }
  void OnCollisionEnter(const Contact&) override {
    ++collisions;
    failIf("OnCollisionEnter");
  }

 private:
  void failIf(const char* hook) {
    if (failIn == hook) throw std::runtime_error("broken " + failIn);
  }
};

/// Counts its frames: the frame must go on past a failing neighbour.
class Steady : public Component {
  VM_COMPONENT(Steady)
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

VM_DEFINE_COMPONENT(Faulty)
void Faulty::describe(Describe<Faulty>&) {}
VM_DEFINE_COMPONENT(Steady)
void Steady::describe(Describe<Steady>&) {}

struct Guarded {
  Program engine;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  Guarded() { engine.log().addSink(log); }

  /// A "Broken" object whose Faulty fails in `hook`, beside a steady one, run for a few frames.
  Faulty& run(const std::string& hook) {
    engine.registerScene("S", [hook](Scene& scene) {
      scene.createObject("Broken").addComponent<Faulty>().failIn = hook;
      scene.createObject("Fine").addComponent<Steady>();
    });
    engine.loadScene("S");
    engine.run(5);
    return *engine.find("Broken")->getComponent<Faulty>();
  }
};

class HookGuard : public ::testing::TestWithParam<const char*> {};

TEST_P(HookGuard, AFailingHookIsLoggedWithClassAndObjectAndDisablesOnlyItsComponent) {
  Guarded g;
  const std::string hook = GetParam();
  Faulty& faulty = g.run(hook);

  EXPECT_FALSE(faulty.enabled());
  EXPECT_TRUE(g.log->contains(hook + " of Faulty on Broken failed: broken " + hook + "; the component is disabled"));
  // Disabled after the first failure: it fails once and updates no more.
  EXPECT_LE(faulty.updates, 1);
  EXPECT_EQ(g.engine.find("Fine")->getComponent<Steady>()->updates, 5);
}

INSTANTIATE_TEST_SUITE_P(EveryFrameHook, HookGuard,
                         ::testing::Values("Awake", "OnEnable", "Start", "Update", "LateUpdate"));

/// Game code reached other than through a hook: an operation, a routine and a delayed call, each of which throws.
class Grenade : public Component {
  VM_COMPONENT(Grenade)
 public:
  void Explode() { throw std::runtime_error("boom"); }
  Routine Fuse() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }
};

VM_DEFINE_COMPONENT(Grenade)
void Grenade::describe(Describe<Grenade>& d) { d.op("Explode", &Grenade::Explode).routine("Fuse", &Grenade::Fuse); }

// Every way into game code is guarded as the hooks are: the fault is logged
// with the class, the object and the operation, that component is disabled,
// and the frame goes on for everything else.
TEST(HookGuardEdges, AThrowingOperationRoutineOrDelayedCallIsLoggedAndDisablesOnlyItsComponent) {
  struct Case {
    const char* way;
    void (*trigger)(Grenade&, Button&);
    const char* logged;
  };
  const Case cases[] = {
      {"button", [](Grenade&, Button& b) { EXPECT_FALSE(b.press()); },
       "operation Explode of Grenade on Broken failed: boom; the component is disabled"},
      {"call by name",
       [](Grenade& g, Button&) {
         std::string error;
         EXPECT_FALSE(g.call("Explode", nlohmann::json::array(), &error));
         EXPECT_EQ(error, "operation Explode of Grenade failed: boom");
       },
       "operation Explode of Grenade on Broken failed: boom; the component is disabled"},
      {"delayed call", [](Grenade& g, Button&) { g.invoke("Explode", 0.05); },
       "delayed call Explode of Grenade on Broken failed: boom; the component is disabled"},
      {"routine", [](Grenade& g, Button&) { EXPECT_TRUE(g.startRoutine("Fuse")); },
       "routine Fuse of Grenade on Broken failed: boom; the component is disabled"},
  };
  for (const Case& c : cases) {
    Guarded g;
    g.engine.registerScene("S", [](Scene& scene) {
      scene.createObject("Broken").addComponent<Grenade>();
      scene.createObject("Fire").addComponent<Button>();
      scene.createObject("Fine").addComponent<Steady>();
    });
    g.engine.loadScene("S");
    g.engine.tick();
    Grenade& grenade = *g.engine.find("Broken")->getComponent<Grenade>();
    Button& button = *g.engine.find("Fire")->getComponent<Button>();
    button.bind(grenade.object(), "Grenade", "Explode");
    c.trigger(grenade, button);
    g.engine.run(10);
    EXPECT_FALSE(grenade.enabled()) << c.way;
    EXPECT_TRUE(g.log->contains(c.logged)) << c.way;
    EXPECT_EQ(g.engine.find("Fine")->getComponent<Steady>()->updates, 11) << c.way;
    EXPECT_EQ(grenade.runningRoutines("Fuse"), 0u) << c.way;
  }
}

TEST(HookGuardEdges, AComponentThatNeverEnabledGetsNoDisableAndAFailingDisableIsOnlyLogged) {
  {
    Guarded g;
    EXPECT_EQ(g.run("Awake").disables, 0);
  }
  Guarded g;
  Faulty& faulty = g.run("OnDisable");
  faulty.setEnabled(false);
  EXPECT_FALSE(faulty.enabled());
  EXPECT_EQ(faulty.disables, 1);
  EXPECT_TRUE(g.log->contains("OnDisable of Faulty on Broken failed"));
}

TEST(HookGuardEdges, AFailingContactHookLeavesThePhysicsStepGoingOn) {
  Guarded g;
  g.engine.registerScene("S", [](Scene& scene) {
    SceneObject& ground = scene.createObject("Ground");
    ground.addComponent<BoxCollider>().size = {20, 1, 20};
    SceneObject& box = scene.createObject("Broken");
    box.transform().setPosition({0, 3.0f, 0});
    box.addComponent<BoxCollider>();
    box.addComponent<RigidBody>();
    box.addComponent<Faulty>().failIn = "OnCollisionEnter";
  });
  g.engine.loadScene("S");
  g.engine.runFor(1.5);
  SceneObject* box = g.engine.find("Broken");
  EXPECT_EQ(box->getComponent<Faulty>()->collisions, 1);
  EXPECT_TRUE(g.log->contains("OnCollisionEnter of Faulty on Broken failed"));
  // The body kept falling until the ground held it: the step went on.
  EXPECT_NEAR(box->transform().position().y, 1.0f, 0.1f);
}

}  // namespace
}  // namespace vm
