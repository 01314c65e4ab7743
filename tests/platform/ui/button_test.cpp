/*
 * Presses a button bound to an operation on another object's component and checks what ran, or why
 * nothing did. Each test builds its own ButtonRig, binds the button by component and operation
 * name, presses it and reads the tally's count, which shows how often and with what amount the
 * operations ran. Those names are looked up in what Tally::describe registers, so the strings in
 * the tests and the registration have to agree. The last test does not press; it reads the panel's
 * and the button's state through reflect::describeReference.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Describe.h"
#include "platform/program/Program.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"

namespace vm {
namespace {

/// A target with an operation without and one with an argument.
class Tally : public Component {
  VM_COMPONENT(Tally)
 public:
  int count = 0;
  void Bump() { ++count; }
  void Add(int amount) { count += amount; }
};

VM_DEFINE_COMPONENT(Tally)
void Tally::describe(Describe<Tally>& d) {
  // Bindings go by these strings, not by the C++ names. A string that is not registered here makes
  // the press fail with "Tally has no operation ...".
  d.field("count", &Tally::count).op("Bump", &Tally::Bump).op("Add", &Tally::Add);
}

/// A button on a panel, bound to a tally on another object.
struct ButtonRig {
  // Members are built in the order written, so the engine has to stay first: the references below
  // refer to objects it creates.
  Program engine;
  SceneObject& canvas = engine.createObject("Canvas");
  Panel& panel = canvas.addComponent<Panel>();
  // The button's object is a child of the canvas, which is how hiding the panel there reaches the
  // button.
  SceneObject& buttonObject = engine.createObject("AddButton", &canvas);
  Button& button = buttonObject.addComponent<Button>();
  SceneObject& targetObject = engine.createObject("Counter");
  Tally& tally = targetObject.addComponent<Tally>();
};

TEST(Button, PressRunsTheBoundOperationWithItsArguments) {
  ButtonRig r;
  r.button.bind(r.targetObject, "Tally", "Add", nlohmann::json::array({5}));
  std::string error;
  EXPECT_TRUE(r.button.press(&error)) << error;
  // The error string is optional; this press leaves it out. Two presses of Add with 5 take the
  // count from 0 to 10.
  EXPECT_TRUE(r.button.press());
  EXPECT_EQ(r.tally.count, 10);

  r.button.bind(r.targetObject, "Tally", "Bump");
  EXPECT_TRUE(r.button.press());
  // 10 + 1 = 11. Had the second bind kept the first operation, the press would have added 5 more.
  EXPECT_EQ(r.tally.count, 11);
}

TEST(Button, FurtherOperationsRunAfterTheBoundOneAndAFailingOneDoesNotStopTheRest) {
  ButtonRig r;
  r.button.bind(r.targetObject, "Tally", "Add", nlohmann::json::array({5}));
  // The missing operation sits between two good ones, so a Bump that still runs proves that the
  // failure did not end the press.
  r.button.alsoCall("Missing");
  r.button.alsoCall("Bump");
  std::string error;
  EXPECT_FALSE(r.button.press(&error));
  EXPECT_EQ(error, "Tally has no operation Missing");
  EXPECT_EQ(r.tally.count, 6) << "both Add and Bump ran";

  r.button.bind(r.targetObject, "Tally", "Bump");
  // A leftover "Missing" would make this press fail, and a leftover "Bump" would leave the count
  // at 8 instead of 7.
  EXPECT_TRUE(r.button.press()) << "binding again drops the further operations";
  EXPECT_EQ(r.tally.count, 7);
}

TEST(Button, APressThatCannotReachItsOperationFailsWithTheReasonAndRunsNothing) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below cannot capture and get the rig as their
    // argument.
    void (*prepare)(ButtonRig&);
    const char* error;
  };
  const Case cases[] = {
      {"not interactable", [](ButtonRig& t) { t.button.interactable = false; },
       "button 'AddButton' is not interactable"},
      {"on a hidden panel", [](ButtonRig& t) { t.panel.hide(); }, "button 'AddButton' is on a hidden panel"},
      {"inactive", [](ButtonRig& t) { t.buttonObject.setActive(false); }, "button 'AddButton' is not active"},
      {"target destroyed", [](ButtonRig& t) { t.engine.destroy(t.targetObject); },
       "the object bound to button 'AddButton' is gone"},
      {"no such component", [](ButtonRig& t) { t.button.component = "Gauge"; },
       "'Counter' bound to button 'AddButton' has no Gauge"},
      {"no such operation", [](ButtonRig& t) { t.button.operation = "Reset"; }, "Tally has no operation Reset"},
      {"argument of the wrong kind",
       [](ButtonRig& t) { t.button.bind(t.targetObject, "Tally", "Add", nlohmann::json::array({"five"})); },
       "Add's argument takes a whole number"},
  };
  for (const auto& c : cases) {
    ButtonRig t;
    // Starts from a binding that would work, so what prepare changes is the one reason for the
    // press to fail.
    t.button.bind(t.targetObject, "Tally", "Bump");
    c.prepare(t);
    std::string error;
    EXPECT_FALSE(t.button.press(&error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    // For the argument of the wrong kind this also shows that the argument is checked before Add
    // is called.
    EXPECT_EQ(t.tally.count, 0) << c.what;
  }
}

TEST(Button, TheStateOfAReferenceShowsWhetherThePanelIsShownAndTheButtonPressable) {
  ButtonRig r;
  r.button.bind(r.targetObject, "Tally", "Bump");
  EXPECT_EQ(reflect::describeReference(&r.canvas)["shown"], true);
  EXPECT_EQ(reflect::describeReference(&r.buttonObject)["pressable"], true);
  r.panel.hide();
  EXPECT_EQ(reflect::describeReference(&r.canvas)["shown"], false);
  // The button itself was not touched: its state follows from the panel on its parent object.
  EXPECT_EQ(reflect::describeReference(&r.buttonObject)["pressable"], false);
}

}  // namespace
}  // namespace vm
