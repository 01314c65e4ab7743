#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace vm {

/// The value-changed listeners of a slider. A listener receives the new value;
/// one that does not need it ignores the argument and may read the slider.
/// Listeners that capture a component must be removed before it goes away.
class SliderEvent {
 public:
  using Listener = std::function<void(float value)>;
  /// Identifies one added listener for removal.
  using ListenerId = std::uint64_t;

  ListenerId addListener(Listener listener);
  void removeListener(ListenerId id);
  void removeAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  /// Calls every listener present when the call begins, in the order they were added.
  void invoke(float value) const;

 private:
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId nextId_ = 1;
};

/// A slider: a value kept inside a range. Changing the value or the range
/// notifies the listeners only when the value really changes; the
/// `WithoutNotify` setters change it silently.
class Slider : public Component {
  VM_COMPONENT(Slider)
 public:
  SliderEvent onValueChanged;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  float value() const { return value_; }

  /// Clamps into the range; notifies when the value changed.
  void setValue(float value);
  void setValueWithoutNotify(float value);
  /// Moves one end of the range; the value is clamped and notifies when that changed it.
  void setMinValue(float minValue);
  void setMaxValue(float maxValue);
  /// Sets both ends; the value is clamped without notifying.
  void setRangeWithoutNotify(float minValue, float maxValue);

  void reportState(nlohmann::json& out) const override;

 private:
  float clamped(float value) const;
  void set(float value, bool notify);

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
};

}  // namespace vm
