/*
 * Holds a value within a range and tells listeners when it changes. Setters for the value and the
 * range all end in set, which clamps, compares, stores and then notifies if asked to.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/core/Describe.h"

namespace vm {

SliderEvent::ListenerId SliderEvent::addListener(Listener listener) {
  const ListenerId id = nextId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void SliderEvent::removeListener(ListenerId id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Because the round runs on the copy, a listener removed during it is still called once more, and
// one added waits for the next change.
void SliderEvent::invoke(float value) const {
  // A copy: a listener may add or remove listeners, or move the slider again.
  const auto current = listeners_;
  for (const auto& [id, listener] : current) listener(value);
}

VM_DEFINE_COMPONENT(Slider)

void Slider::describe(Describe<Slider>& d) {
  d.property("minValue", [](const Slider& s) { return s.minValue(); })
      .property("maxValue", [](const Slider& s) { return s.maxValue(); })
      .property("value", [](const Slider& s) { return s.value(); })
      .op("setValue", &Slider::setValue)
      .op("setValueWithoutNotify", &Slider::setValueWithoutNotify)
      .op("setMinValue", &Slider::setMinValue)
      .op("setMaxValue", &Slider::setMaxValue);
}

// With the bounds crossed the maximum wins: minimum 10 and maximum 5 turn 7 into 10, then 5.
float Slider::clamped(float value) const {
  // Written out rather than std::clamp: a range set upside down must not be undefined behaviour.
  if (value < minValue_) value = minValue_;
  if (value > maxValue_) value = maxValue_;
  return value;
}

void Slider::set(float value, bool notify) {
  const float next = clamped(value);
  // An unchanged value ends here, so a listener that sets the same value again does not start
  // another round.
  if (next == value_) return;
  // Stored before the listeners run, so one that reads value() sees the new value.
  value_ = next;
  if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float value) { set(value, true); }
void Slider::setValueWithoutNotify(float value) { set(value, false); }

void Slider::setMinValue(float minValue) {
  if (minValue == minValue_) return;
  minValue_ = minValue;
  set(value_, true);
}

void Slider::setMaxValue(float maxValue) {
  if (maxValue == maxValue_) return;
  maxValue_ = maxValue;
  set(value_, true);
}

// Both bounds are in place before the value is clamped: 5 in 0..10 moved to 20..30 goes straight
// to 20, without passing through a half-changed range.
void Slider::setRangeWithoutNotify(float minValue, float maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  set(value_, false);
}

void Slider::reportState(nlohmann::json& out) const {
  out["value"] = value_;
  out["minValue"] = minValue_;
  out["maxValue"] = maxValue_;
}

}  // namespace vm
