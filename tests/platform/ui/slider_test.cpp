/*
 * Checks when a slider tells its listeners of a change, how its value is kept inside the range,
 * and what happens when a listener changes the list or the slider during a call. The fixture's
 * listener writes each value it is given into heard, so a test can compare the slider's reading
 * with what was announced. The first test runs its steps in order on one slider, each starting
 * from the value and range the step before left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program/Program.h"
#include "platform/ui/Slider.h"

namespace vm {
namespace {

struct SliderTest : ::testing::Test {
  Program engine;
  Slider& slider = engine.createObject("Scrubber").addComponent<Slider>();
  std::vector<float> heard;
  void SetUp() override {
    // A new fixture is built for each test, so this listener is registered once per test and heard
    // starts empty.
    slider.onValueChanged.addListener([this](float v) { heard.push_back(v); });
  }
};

/// One change to the slider, what it should read afterwards and what its listeners heard.
struct Step {
  std::string what;
  void (*apply)(Slider&);
  float value;
  // Empty when the step has to be silent.
  std::vector<float> heard;
};

TEST_F(SliderTest, NotifiesOnlyWhenTheValueReallyChanges) {
  slider.setRangeWithoutNotify(0, 10);
  // The order matters. Setting 11 is silent because the step before already left the value at 10,
  // and raising the minimum to 2 notifies because the value had been moved to 0.
  const std::vector<Step> steps = {
      {"a new value notifies", [](Slider& s) { s.setValue(4); }, 4, {4}},
      {"the same value again is silent", [](Slider& s) { s.setValue(4); }, 4, {}},
      {"a value above the range is clamped", [](Slider& s) { s.setValue(25); }, 10, {10}},
      {"clamped to where it already is, silent", [](Slider& s) { s.setValue(11); }, 10, {}},
      {"without notify changes silently", [](Slider& s) { s.setValueWithoutNotify(3); }, 3, {}},
      {"without notify still clamps", [](Slider& s) { s.setValueWithoutNotify(-5); }, 0, {}},
      {"raising the minimum past the value moves it and notifies", [](Slider& s) { s.setMinValue(2); }, 2, {2}},
      {"lowering the maximum above the value is silent", [](Slider& s) { s.setMaxValue(8); }, 2, {}},
      {"setting the value into the new range", [](Slider& s) { s.setValue(7); }, 7, {7}},
      {"lowering the maximum below the value notifies", [](Slider& s) { s.setMaxValue(5); }, 5, {5}},
      {"a silent range clamps silently", [](Slider& s) { s.setRangeWithoutNotify(0, 1); }, 1, {}},
  };
  for (const auto& step : steps) {
    // Leaves in heard just what the coming step announces; as the whole list is compared, a second
    // notification would fail too.
    heard.clear();
    step.apply(slider);
    EXPECT_EQ(slider.value(), step.value) << step.what;
    EXPECT_EQ(heard, step.heard) << step.what;
  }
  EXPECT_EQ(slider.minValue(), 0);
  EXPECT_EQ(slider.maxValue(), 1);
}

TEST_F(SliderTest, ListenersMayChangeTheListWhileTheyAreCalled) {
  std::vector<std::string> calls;
  // Captured by reference because the first listener is written before the second one's id exists;
  // the id is set before any value changes.
  SliderEvent::ListenerId second = 0;
  slider.onValueChanged.removeAllListeners();
  slider.onValueChanged.addListener([&](float) {
    calls.push_back("first");
    slider.onValueChanged.removeListener(second);
    slider.onValueChanged.addListener([&](float) { calls.push_back("added"); });
  });
  second = slider.onValueChanged.addListener([&](float) { calls.push_back("second"); });

  slider.setValue(0.5f);
  // The call that began with two listeners runs both; the changes apply to the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  slider.setValue(0.25f);
  // "second" was removed and one "added" joined during the call before. "first" adds another
  // "added" in this call as well, but that one has to wait for the next.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(SliderTest, AListenerThatMovesTheSliderAgainIsHeardInOrder) {
  slider.onValueChanged.addListener([this](float v) {
    // The condition ends the recursion: 0.9 leads to a set of 0.5, and the nested call with 0.5
    // sets nothing more.
    if (v > 0.5f) slider.setValue(0.5f);
  });
  slider.setValue(0.9f);
  EXPECT_EQ(slider.value(), 0.5f);
  // The fixture's listener was registered earlier, in SetUp, so it writes down 0.9 before the
  // listener above moves the slider.
  EXPECT_EQ(heard, (std::vector<float>{0.9f, 0.5f}));
}

}  // namespace
}  // namespace vm
