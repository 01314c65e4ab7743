/*
 * Builds a Settings object from the built-in defaults, a TOML file and name=value overrides,
 * applied in that order so that a later layer wins. File text passes the limit check, the TOML
 * parser and applyTable; an override passes parseText. Both routes find the setting with
 * findSetting and store it through the descriptor's assign, so they share its checks. Refusals are
 * thrown as SettingsError with the source and, where one is known, the line. The remaining
 * functions work out default folders from the environment, the user database and the program's
 * location.
 */
#include "platform/settings/Settings.h"

#include "platform/core/FloatChars.h"
#include "platform/core/RegularFile.h"
#include "platform/settings/SettingsCatalogue.h"
#include "platform/settings/SettingsTextLimits.h"

#include <toml++/toml.h>

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace vm {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCommandLine = "command line";

std::string formatError(const std::string& source, int line, const std::string& reason) {
  return line > 0 ? source + ":" + std::to_string(line) + ": " + reason : source + ": " + reason;
}

/// The home folder from the environment, else from the user database.
fs::path homeDir() {
  // An empty HOME counts as unset, so the user database is still asked.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return home;
  }
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  // getpwuid_r also returns 0 when the user has no entry and then leaves found null, so both are
  // checked. pw_dir points into buffer; the returned path copies the text before buffer goes out
  // of scope.
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  // The empty path tells defaultDataDir that no home folder is known.
  return {};
}

std::string_view describeNode(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string:
      return "a string";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a number";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::table:
      return "a table";
    default:
      return "nothing";
  }
}

/// The node as a value of the setting's kind; a number setting also takes an integer.
std::optional<SettingValue> valueOf(const toml::node& node, SettingKind kind) {
  switch (kind) {
    case SettingKind::Integer:
      // value_exact does no conversion, so 3.0 or true is refused for an integer setting.
      if (auto v = node.value_exact<int64_t>()) {
        return SettingValue{*v};
      }
      break;
    case SettingKind::Number:
      // An integer such as 2 is handed on as an int64_t, not turned into a double here, so the
      // assign of a number setting can receive either type.
      if (node.is_integer()) {
        return SettingValue{*node.value_exact<int64_t>()};
      }
      if (auto v = node.value_exact<double>()) {
        return SettingValue{*v};
      }
      break;
    case SettingKind::Text:
      if (auto v = node.value_exact<std::string>()) {
        return SettingValue{*v};
      }
      break;
    case SettingKind::Boolean:
      if (auto v = node.value_exact<bool>()) {
        return SettingValue{*v};
      }
      break;
  }
  return std::nullopt;
}

/// Applies every entry of `table` (named `prefix`) to `settings`.
void applyTable(Settings& settings, const toml::table& table, const std::string& prefix, const std::string& source) {
  for (const auto& [key, node] : table) {
    // Names grow with the nesting: the top level has an empty prefix, so seed inside the table
    // engine is looked up as engine.seed.
    const std::string name = prefix.empty() ? std::string(key.str()) : prefix + "." + std::string(key.str());
    const int line = static_cast<int>(key.source().begin.line);
    // Only a table under a known group name is descended into. Any other table falls through to
    // the checks below and is refused as an unknown setting or a wrong type.
    if (const toml::table* inner = node.as_table(); inner != nullptr && isSettingGroup(name)) {
      applyTable(settings, *inner, name, source);
      continue;
    }
    const SettingDescriptor* setting = findSetting(name);
    // Catches a group name that was given a plain value, such as engine = 5, which would otherwise
    // be reported as an unknown setting.
    if (setting == nullptr && isSettingGroup(name)) {
      throw SettingsError(source, line,
                          "'" + name + "' must be a table of settings, not " + std::string(describeNode(node)));
    }
    if (setting == nullptr) {
      throw SettingsError(source, line, "unknown setting '" + name + "'");
    }
    const std::optional<SettingValue> value = valueOf(node, setting->kind);
    if (!value) {
      throw SettingsError(source, line,
                          "'" + name + "' must be " + std::string(describeKind(setting->kind)) + ", not " +
                              std::string(describeNode(node)));
    }
    // assign returns a reason only when it refuses the value; the key's line is added here.
    if (auto reason = setting->assign(settings, *value)) {
      throw SettingsError(source, line, *reason);
    }
  }
}

/// Parses command-line text as a value of the setting's kind.
std::optional<SettingValue> parseText(std::string_view text, SettingKind kind) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  if (kind == SettingKind::Integer) {
    int64_t v = 0;
    // from_chars stops at the first character that does not fit, so ptr must also reach end: "7x"
    // yields 7 but is refused. Leading spaces and a plus sign are refused too.
    auto [ptr, ec] = std::from_chars(begin, end, v);
    return ec == std::errc() && ptr == end && !text.empty() ? std::optional<SettingValue>(v) : std::nullopt;
  }
  if (kind == SettingKind::Number) {
    double v = 0.0;
    auto [ptr, ec] = floatFromChars(begin, end, v);
    return ec == std::errc() && ptr == end && !text.empty() ? std::optional<SettingValue>(v) : std::nullopt;
  }
  if (kind == SettingKind::Boolean) {
    if (text == "true") return SettingValue{true};
    if (text == "false") return SettingValue{false};
    return std::nullopt;
  }
  // Text cannot fail to parse, not even when empty; limits on its content are left to assign.
  return SettingValue{std::string(text)};
}

}  // namespace

// The base class is initialised first, so the message is built from source and reason before the
// members move them away.
SettingsError::SettingsError(std::string source, int line, std::string reason)
    : std::runtime_error(formatError(source, line, reason)),
      source_(std::move(source)),
      line_(line),
      reason_(std::move(reason)) {}

fs::path defaultDataDir() {
  // XDG says a relative XDG_DATA_HOME is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "velmarsh";
  }
  const fs::path home = homeDir();
  // Without a known home the folder is relative to the current directory.
  return home.empty() ? fs::path("velmarsh-data") : home / ".local" / "share" / "velmarsh";
}

fs::path defaultAssetsDir() {
  std::error_code ec;
  // The link names the running program's own file, so the search does not depend on the directory
  // it was started from. If the link cannot be read, the current directory stands in.
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  const fs::path folder = ec ? fs::current_path(ec) : program.parent_path();
  // Normalising works on the text alone: /opt/game/bin/../share becomes /opt/game/share without a
  // look at the disk.
  const fs::path installed = (folder / ".." / "share" / "velmarsh" / "assets").lexically_normal();
  for (const fs::path& candidate : {folder / "assets", (folder / ".." / "assets").lexically_normal(), installed}) {
    // With an error code passed in, a candidate that cannot be examined counts as absent instead
    // of throwing.
    if (fs::is_directory(candidate, ec)) {
      return candidate;
    }
  }
  return installed;
}

fs::path Settings::assetsFolder() const { return storage.assetsDir.empty() ? defaultAssetsDir() : storage.assetsDir; }

fs::path Settings::prefsFile() const {
  return storage.prefsPath.empty() ? storage.dataDir / "prefs.sqlite3" : storage.prefsPath;
}

fs::path Settings::eventsFile() const {
  return analytics.eventsFile.empty() ? storage.dataDir / "analytics.jsonl" : analytics.eventsFile;
}

void applySettingsText(Settings& settings, std::string_view text, const std::string& source) {
  // The limits are checked on the raw text, so text that breaks them never reaches the parser.
  if (const std::optional<SettingsLimitBreach> breach = checkSettingsTextLimits(text)) {
    throw SettingsError(source, breach->line, breach->reason);
  }
  toml::table root;
  try {
    root = toml::parse(text, source);
  } catch (const toml::parse_error& error) {
    // Callers then have a single exception type to catch for syntax errors and refused values
    // alike.
    throw SettingsError(source, static_cast<int>(error.source().begin.line), std::string(error.description()));
  }
  // All or nothing: a refused file leaves the caller's settings as they were.
  Settings updated = settings;
  applyTable(updated, root, "", source);
  settings = std::move(updated);
}

void applySettingsFile(Settings& settings, const fs::path& file) {
  const std::string source = file.string();
  std::string text;
  try {
    text = readRegularFile(file, kSettingsTextByteLimit, "a settings file");
  } catch (const RegularFileError& error) {
    // A failed read has no line to point at, so 0 keeps the number out of the message.
    throw SettingsError(source, 0, std::string("the settings file ") + error.what());
  }
  applySettingsText(settings, text, source);
}

void setSetting(Settings& settings, std::string_view name, std::string_view value) {
  const SettingDescriptor* setting = findSetting(name);
  if (setting == nullptr) {
    throw SettingsError(kCommandLine, 0, "unknown setting '" + std::string(name) + "'");
  }
  // Parsing checks only the form of the text for the setting's kind; assign below may still refuse
  // the value.
  const std::optional<SettingValue> parsed = parseText(value, setting->kind);
  if (!parsed) {
    throw SettingsError(kCommandLine, 0,
                        "'" + setting->name + "' must be " + std::string(describeKind(setting->kind)) + ", not '" +
                            std::string(value) + "'");
  }
  if (auto reason = setting->assign(settings, *parsed)) {
    throw SettingsError(kCommandLine, 0, *reason);
  }
}

void applyOverride(Settings& settings, std::string_view assignment) {
  // The split is at the first equals sign, so a value may contain more of them: a.b=x=y gives the
  // name a.b and the value x=y. An empty name is refused here, an empty value is passed on.
  const size_t equals = assignment.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    throw SettingsError(kCommandLine, 0, "'" + std::string(assignment) + "' is not of the form name=value");
  }
  setSetting(settings, assignment.substr(0, equals), assignment.substr(equals + 1));
}

Settings loadSettings(const std::optional<fs::path>& file, const std::vector<std::string>& overrides) {
  Settings settings;
  if (file) {
    applySettingsFile(settings, *file);
  }
  // When a name is repeated the last override wins: engine.seed=1 followed by engine.seed=2 leaves
  // 2. A refused override throws, and the settings built so far are discarded.
  for (const std::string& assignment : overrides) {
    applyOverride(settings, assignment);
  }
  return settings;
}

}  // namespace vm
