/*
 * Turns event descriptors into readable text. The three value kinds override toString, convert
 * their own value to text and pass it to one shared formatter, while the base kind answers with a
 * fixed word. Only the float kind consults the locale.
 */
#include "analytics/EventParams.h"

#include "platform/core/Locale.h"

namespace vm {

namespace {

// With EventName "level", ParameterName "count" and the value 3 this gives "Event level, Param
// count, Value 3".
std::string textForm(const EventParams& d, const std::string& value) {
  return "Event " + d.EventName + ", Param " + d.ParameterName + ", Value " + value;
}

}  // namespace

EventParams::EventParams(std::string eventName, std::string parameterName)
    : EventName(std::move(eventName)), ParameterName(std::move(parameterName)) {}

std::string EventParams::toString(const Locale&) const { return "EventParams"; }

EventParamsInt::EventParamsInt(std::string eventName, std::string parameterName, std::int32_t value)
    : EventParams(std::move(eventName), std::move(parameterName)), Value(value) {}

std::string EventParamsInt::toString(const Locale&) const { return textForm(*this, std::to_string(Value)); }

EventParamsFloat::EventParamsFloat(std::string eventName, std::string parameterName, float value)
    : EventParams(std::move(eventName), std::move(parameterName)), Value(value) {}

std::string EventParamsFloat::toString(const Locale& locale) const {
  return textForm(*this, locale.formatFloat(Value));
}

EventParamsString::EventParamsString(std::string eventName, std::string parameterName, std::optional<std::string> value)
    : EventParams(std::move(eventName), std::move(parameterName)), Value(std::move(value)) {}

// An absent value and an empty one give the same text, which ends right after "Value ".
std::string EventParamsString::toString(const Locale&) const { return textForm(*this, Value.value_or("")); }

}  // namespace vm
