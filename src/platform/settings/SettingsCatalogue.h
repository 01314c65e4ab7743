#pragma once

#include "platform/settings/Settings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vm {

/// The kind of value a setting takes, in the file and on the command line.
enum class SettingKind { Integer, Number, Text, Boolean };

/// One value as read from a file or the command line, before it is checked.
using SettingValue = std::variant<int64_t, double, std::string, bool>;

/// Everything the program knows about one setting. Loading, overrides and the
/// documentation table all read this one description, so a new setting is one
/// entry in the catalogue plus its field in `Settings`.
struct SettingDescriptor {
  /// Dotted name: the TOML table, a dot, the key ("engine.frame_time").
  std::string name;
  SettingKind kind = SettingKind::Text;
  /// One sentence for the documentation table.
  std::string doc;
  /// Default as documented, when it is not a plain value (it depends on the
  /// environment or on another setting); empty to show the default itself.
  std::string defaultDoc;
  /// The setting's current value, written as it would be in TOML.
  std::function<std::string(const Settings&)> show;
  /// Checks a value of `kind` and stores it; returns the reason when refused.
  std::function<std::optional<std::string>(Settings&, const SettingValue&)> assign;
};

/// Every setting, in documentation order.
const std::vector<SettingDescriptor>& settingCatalogue();

/// The setting called `name`, or null.
const SettingDescriptor* findSetting(std::string_view name);

/// True when `name` is a TOML table that holds settings ("engine").
bool isSettingGroup(std::string_view name);

/// The kind's name as used in messages ("an integer").
std::string_view describeKind(SettingKind kind);

}  // namespace vm
