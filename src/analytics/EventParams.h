#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vm {

class Locale;

/// An analytics event descriptor: the event's name and the name of the one
/// parameter it contributes. The value kinds below add the value last logged.
/// Descriptors are shared objects of the catalogue, never copied.
class EventParams {
 public:
  EventParams(std::string eventName, std::string parameterName);
  virtual ~EventParams() = default;
  EventParams(const EventParams&) = delete;
  EventParams& operator=(const EventParams&) = delete;

  /// The event name sent to the analytics service.
  std::string EventName;
  /// The parameter's name within that event.
  std::string ParameterName;

  /// The descriptor as text. The value kinds read "Event {0}, Param {1}, Value {2}";
  /// a descriptor without a value has only the general form, its class name.
  virtual std::string toString(const Locale& locale) const;
};

/// A descriptor with a 32-bit integer value, written as decimal text.
class EventParamsInt final : public EventParams {
 public:
  EventParamsInt(std::string eventName, std::string parameterName, std::int32_t value = 0);
  std::int32_t Value;
  std::string toString(const Locale& locale) const override;
};

/// A descriptor with a float value, written in the locale's default number format.
class EventParamsFloat final : public EventParams {
 public:
  EventParamsFloat(std::string eventName, std::string parameterName, float value = 0);
  float Value;
  std::string toString(const Locale& locale) const override;
};

/// A descriptor with a text value that may be absent (written as nothing).
class EventParamsString final : public EventParams {
 public:
  EventParamsString(std::string eventName, std::string parameterName, std::optional<std::string> value = {});
  std::optional<std::string> Value;
  std::string toString(const Locale& locale) const override;
};

}  // namespace vm
