/*
 * Converts dependency statuses to and from their names through one shared table, and turns
 * parameter values into text.
 */
#include "platform/services/AnalyticsService.h"

#include <array>
#include <charconv>

#include "platform/core/FloatChars.h"

namespace vm {

namespace {

// Both lookups below read this table, so a name given by one is accepted by the other.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kStatusNames{{
    {DependencyStatus::Available, "available"},
    {DependencyStatus::UnavailableDisabled, "unavailable_disabled"},
    {DependencyStatus::UnavailableInvalid, "unavailable_invalid"},
    {DependencyStatus::UnavailableMissing, "unavailable_missing"},
    {DependencyStatus::UnavailableMissingPermission, "unavailable_missing_permission"},
    {DependencyStatus::UnavailableUpdating, "unavailable_updating"},
    {DependencyStatus::UnavailableUpdateRequired, "unavailable_updaterequired"},
    {DependencyStatus::UnavailableOther, "unavailable_other"},
}};

}  // namespace

std::string_view dependencyStatusName(DependencyStatus status) {
  for (const auto& [s, name] : kStatusNames)
    if (s == status) return name;
  return "unavailable_other";
}

// Matches exactly, case included: "Available" gives no status, and the caller chooses the
// fallback.
std::optional<DependencyStatus> dependencyStatusNamed(std::string_view name) {
  for (const auto& [s, n] : kStatusNames)
    if (n == name) return s;
  return std::nullopt;
}

std::string parameterText(const AnalyticsParameter::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  char buffer[64];
  // Text has already returned, so a value that is not an integer must be a double; the longest
  // 64-bit integer takes 20 characters, well inside the buffer.
  const auto [end, ec] = std::holds_alternative<std::int64_t>(value)
                             ? std::to_chars(buffer, buffer + sizeof buffer, std::get<std::int64_t>(value))
                             : floatToChars(buffer, buffer + sizeof buffer, std::get<double>(value));
  return ec == std::errc{} ? std::string(buffer, end) : std::string();
}

}  // namespace vm
