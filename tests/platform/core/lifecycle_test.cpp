/*
 * Pins down when components receive their hooks and when objects appear, can be found and go away.
 * A Journal component appends "object.hook" entries to a vector owned by the test, which then
 * compares their order or count. Scene loads are queued and carried out by a later tick, whereas
 * activation and destruction act partly at once and partly on the next frame, so the place of each
 * tick matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Describe.h"
#include "platform/program/Program.h"

namespace vm {
namespace {

/// Writes every hook it receives into a shared journal.
class Journal : public Component {
  VM_COMPONENT(Journal)
 public:
  explicit Journal(std::vector<std::string>* out = nullptr) : out_(out) {}
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void Update() override { note("Update"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnDisable() override { note("OnDisable"); }

 private:
  // Tests that just need some component leave the vector out, and then nothing is recorded.
  void note(const std::string& hook) {
    if (out_) out_->push_back(object().name() + "." + hook);
  }
  std::vector<std::string>* out_;
};

VM_DEFINE_COMPONENT(Journal)
void Journal::describe(Describe<Journal>&) {}

// Returns the names of the objects that received one hook, in order. The dot keeps "Update" from
// matching "LateUpdate". For "a.Start" the name is 7 - 5 - 1 = 1 character long, "a".
std::vector<std::string> only(const std::vector<std::string>& all, const std::string& hook) {
  std::vector<std::string> out;
  for (const auto& e : all)
    if (e.ends_with("." + hook)) out.push_back(e.substr(0, e.size() - hook.size() - 1));
  return out;
}

TEST(Lifecycle, EveryAwakeOfASceneComesBeforeAnyStartAndStartBeforeTheFirstUpdate) {
  std::vector<std::string> journal;
  Program engine;
  engine.registerScene("Two", [&](Scene& s) {
    SceneObject& a = s.createObject("a");
    a.addComponent<Journal>(&journal);
    s.createObject("b", &a).addComponent<Journal>(&journal);
  });
  engine.loadScene("Two");
  engine.tick();

  // Awake and OnEnable run as a pair for each object, the parent before its child. The other hooks
  // go in rounds: every object gets Start before the first Update, and every Update comes before
  // the first LateUpdate.
  const std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake",  "b.OnEnable",   "a.Start",
                                             "b.Start", "a.Update",   "b.Update", "a.LateUpdate", "b.LateUpdate"};
  EXPECT_EQ(journal, expected);
}

TEST(Lifecycle, InactiveObjectsWakeWhenFirstActivatedAndStartOnTheNextFrame) {
  std::vector<std::string> journal;
  Program engine;
  SceneObject* hidden = nullptr;
  engine.registerScene("S", [&](Scene& s) {
    hidden = &s.createObject("hidden");
    hidden->addComponent<Journal>(&journal);
    // Switching the object off while the scene is being built comes before any waking, so the
    // component has not received a single hook.
    hidden->setActive(false);
  });
  engine.loadScene("S");
  engine.run(2);
  EXPECT_TRUE(journal.empty());

  // Awake runs inside this call, but Start waits for the next tick, where it comes ahead of the
  // first Update.
  hidden->setActive(true);
  EXPECT_EQ(only(journal, "Awake").size(), 1u);
  EXPECT_TRUE(only(journal, "Start").empty());
  engine.tick();
  EXPECT_EQ(only(journal, "Start").size(), 1u);
  EXPECT_EQ(only(journal, "Update").size(), 1u);

  // Off and on again adds one OnDisable and a second OnEnable, but repeats neither Awake nor
  // Start.
  hidden->setActive(false);
  hidden->setActive(true);
  engine.tick();
  EXPECT_EQ(only(journal, "Awake").size(), 1u) << "Awake runs once";
  EXPECT_EQ(only(journal, "Start").size(), 1u) << "Start runs once";
  EXPECT_EQ(only(journal, "OnDisable").size(), 1u);
  EXPECT_EQ(only(journal, "OnEnable").size(), 2u);
}

TEST(Lifecycle, DisabledComponentsAndInactiveObjectsGetNoUpdate) {
  std::vector<std::string> journal;
  Program engine;
  Journal* off = nullptr;
  SceneObject* parent = nullptr;
  engine.registerScene("S", [&](Scene& s) {
    off = &s.createObject("off").addComponent<Journal>(&journal);
    parent = &s.createObject("parent");
    s.createObject("child", parent).addComponent<Journal>(&journal);
  });
  engine.loadScene("S");
  engine.tick();
  // Two ways to stop updates: one component is disabled itself, while the child stays as it was
  // and is inactive only through its parent.
  off->setEnabled(false);
  parent->setActive(false);
  // Drops the updates of the first tick, so that any Update found below came after the switch-off.
  journal.clear();
  engine.run(3);
  EXPECT_TRUE(only(journal, "Update").empty());
}

TEST(Lifecycle, LoadingASceneDisablesAndRemovesTheOldOneAndEmptiesHandles) {
  std::vector<std::string> journal;
  Program engine;
  Ref<SceneObject> old;
  Ref<Journal> oldComponent;
  engine.registerScene("First", [&](Scene& s) {
    SceneObject& o = s.createObject("old");
    oldComponent = &o.addComponent<Journal>(&journal);
    old = &o;
    SceneObject& kept = s.createObject("kept");
    kept.addComponent<Journal>(&journal);
  });
  engine.registerScene("Second", [](Scene& s) { s.createObject("fresh"); });
  engine.loadScene("First");
  engine.tick();
  // Must come before the next load is carried out, or this object would be removed along with its
  // scene.
  engine.keepAcrossLoads(*engine.find("kept"));
  ASSERT_TRUE(old);

  engine.loadScene("Second");
  EXPECT_TRUE(old) << "a load takes effect at the next frame";
  engine.tick();
  EXPECT_FALSE(old);
  EXPECT_FALSE(oldComponent);
  // The kept object moved over without being disabled, so its name is absent here.
  EXPECT_EQ(only(journal, "OnDisable"), std::vector<std::string>{"old"});
  EXPECT_NE(engine.find("kept"), nullptr);
  EXPECT_NE(engine.find("fresh"), nullptr);
  EXPECT_EQ(engine.loadedSceneNames(), (std::vector<std::string>{"Second", "DontDestroyOnLoad"}));
}

TEST(Lifecycle, BackgroundLoadTakesAFrameLongerThanAnImmediateOne) {
  Program engine;
  engine.registerScene("A", [](Scene& s) { s.createObject("a"); });
  // An immediate load would show the object after one tick; this one needs two.
  engine.loadSceneAsync("A");
  engine.tick();
  EXPECT_EQ(engine.find("a"), nullptr);
  engine.tick();
  EXPECT_NE(engine.find("a"), nullptr);
}

TEST(Lifecycle, UnknownSceneIsRefusedWithAnError) {
  Program engine;
  auto capture = std::make_shared<CaptureLogSink>();
  engine.log().addSink(capture);
  engine.loadScene("Nowhere");
  engine.tick();
  EXPECT_TRUE(capture->contains("cannot load scene 'Nowhere'"));
}

TEST(Finding, ByNameAndTagSeesOnlyActiveObjectsInSceneOrder) {
  Program engine;
  engine.registerScene("S", [](Scene& s) {
    SceneObject& root = s.createObject("root");
    SceneObject& first = s.createObject("car", &root);
    first.setTag("Player");
    // Two cars share a name and a tag, but the first in scene order is inactive. The second stands
    // at x = 2, so the position tells which one a search returned.
    first.setActive(false);
    SceneObject& second = s.createObject("car", &root);
    second.setTag("Player");
    second.transform().setLocalPosition({2, 0, 0});
  });
  engine.loadScene("S");
  engine.tick();
  ASSERT_NE(engine.find("car"), nullptr);
  EXPECT_FLOAT_EQ(engine.find("car")->transform().position().x, 2);
  EXPECT_EQ(engine.findAllWithTag("Player").size(), 1u);
  EXPECT_EQ(engine.findWithTag("Nobody"), nullptr);
}

TEST(Destroy, ObjectIsGoneForHandlesAtOnceAndRemovedAtTheEndOfTheFrame) {
  std::vector<std::string> journal;
  Program engine;
  engine.registerScene("S", [&](Scene& s) { s.createObject("x").addComponent<Journal>(&journal); });
  engine.loadScene("S");
  engine.tick();
  Ref<SceneObject> x = engine.find("x");
  // The handle empties and OnDisable runs within this call; the object itself is removed by the
  // tick below.
  engine.destroy(*x);
  EXPECT_FALSE(x);
  EXPECT_EQ(engine.find("x"), nullptr);
  EXPECT_EQ(only(journal, "OnDisable").size(), 1u);
  // From here a further hook of any kind would show, be it an Update or a second OnDisable.
  journal.clear();
  engine.tick();
  EXPECT_TRUE(journal.empty());
}

TEST(Destroy, EveryHandleIntoADestroyedSubtreeReadsEmptyCopiesAndLateOnesToo) {
  Program engine;
  engine.registerScene("S", [](Scene& s) {
    SceneObject& car = s.createObject("car");
    s.createObject("wheel", &car).addComponent<Journal>();
    s.createObject("other").addComponent<Journal>();
  });
  engine.loadScene("S");
  engine.tick();
  // The raw pointers are kept to make new handles after the destroy calls. That works only until
  // the tick, which frees the targets; from then on the test uses the handles alone.
  SceneObject* wheel = engine.find("wheel");
  Journal* journal = wheel->getComponent<Journal>();
  Ref<SceneObject> car = engine.find("car");
  Ref<Component> asComponent = Ref<Journal>(journal);  // a handle converted to its base
  std::vector<Ref<SceneObject>> copies(3, Ref<SceneObject>(wheel));
  Journal* other = engine.find("other")->getComponent<Journal>();
  Ref<Journal> lone = other;

  engine.destroy(*other);  // a component alone: its object stays
  EXPECT_FALSE(lone);
  EXPECT_NE(engine.find("other"), nullptr);
  EXPECT_FALSE(Ref<Journal>(other)) << "a handle made to a component being destroyed is empty";

  engine.destroy(*car);
  EXPECT_FALSE(car);
  EXPECT_FALSE(asComponent) << "a descendant's component goes with its object";
  for (const auto& copy : copies) EXPECT_FALSE(copy);
  EXPECT_FALSE(Ref<SceneObject>(wheel)) << "made after the destroy, still empty";
  engine.tick();  // removed now: the handles outlive their targets without dangling
  EXPECT_EQ(car.get(), nullptr);
  // Emptied handles compare equal to each other.
  EXPECT_EQ(copies[0], copies[1]);
}

TEST(Profiling, TheFrameTimeReportSumsEachClassesUpdatesWhileSwitchedOn) {
  Program engine;
  engine.registerScene("S", [](Scene& s) {
    for (int i = 0; i < 3; ++i) s.createObject("o").addComponent<Journal>();
  });
  engine.loadScene("S");
  engine.tick();
  // Profiling is off by default, so the frame already run left nothing in the report.
  EXPECT_TRUE(engine.frameTimeReport().empty());
  engine.setProfiling(true);
  engine.run(4);
  const auto report = engine.frameTimeReport();
  // The three objects share one class, so their calls, 3 x 4 x 2 = 24, add up in a single row.
  ASSERT_EQ(report.size(), 1u);
  EXPECT_EQ(report[0].className, "Journal");
  EXPECT_EQ(report[0].calls, 3u * 4u * 2u) << "Update and LateUpdate of three objects over four frames";
  EXPECT_GT(report[0].seconds, 0.0);
}

}  // namespace
}  // namespace vm
