/*
 * Describes each setting once, tying its dotted name to a field of `Settings`, a documentation
 * text and two closures: `show` writes the field as TOML, `assign` checks a value and stores it.
 * The factories `integer`, `number`, `flag` and `text` build these descriptors, and
 * `buildCatalogue` lists them. A caller finds a descriptor by name, brings its input into the
 * alternative of `SettingValue` that fits `kind`, then calls `assign`, which leaves the settings
 * untouched when it returns a reason. The lookups and the Markdown table all read the same shared
 * list.
 */
#include "platform/settings/SettingsCatalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace vm {
namespace {

/// Where a field lives: its group in `Settings`, then the field in that group.
template <typename Group, typename T>
struct FieldRef {
  // Pointers to members rather than addresses, so a descriptor is tied to no particular `Settings`
  // object: `{&Settings::engine, &E::seed}` applied to `s` gives `s.engine.seed`. The closures
  // capture the pair by value.
  Group Settings::*group;
  T Group::*field;

  T& of(Settings& settings) const { return (settings.*group).*field; }
  // Chosen for the `const Settings&` that `show` receives, so showing a setting cannot change it.
  const T& of(const Settings& settings) const { return (settings.*group).*field; }
};

// Gives the shortest text that reads back as the same double, with a dot whatever the C locale. A
// whole number loses its fraction: 1.0 becomes `1`, which `number` takes back because its `assign`
// also accepts integers.
std::string showNumber(double value) {
  std::array<char, 64> text{};
  auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  // `to_chars` writes no terminating null, so the end of the text comes from `result.ptr`. The
  // shortest form of a double needs at most 24 characters, well within the 64 given.
  return std::string(text.data(), result.ptr);
}

/// A TOML basic string; settings hold no control characters worth escaping beyond these.
std::string showText(const std::string& value) {
  std::string text = "\"";
  for (char c : value) {
    // Either character would otherwise end the TOML string or start an escape: `a"b\c` becomes
    // `"a\"b\\c"`.
    if (c == '"' || c == '\\') {
      text += '\\';
    }
    text += c;
  }
  return text + "\"";
}

/// An integer setting that must lie in [min, max].
template <typename Group, typename T>
SettingDescriptor integer(std::string name, FieldRef<Group, T> ref, int64_t min, int64_t max, std::string doc) {
  SettingDescriptor d;
  // Copied, not moved, because the `assign` closure below captures the name too, for its message.
  d.name = name;
  d.kind = SettingKind::Integer;
  d.doc = std::move(doc);
  d.show = [ref](const Settings& s) { return std::to_string(ref.of(s)); };
  d.assign = [ref, name, min, max](Settings& s, const SettingValue& value) -> std::optional<std::string> {
    // `std::get` throws `std::bad_variant_access` when the value holds another alternative, so the
    // caller has to match the value to `kind` first. The returned reason covers the range only.
    const int64_t v = std::get<int64_t>(value);
    if (v < min || v > max) {
      return "'" + name + "' must be from " + std::to_string(min) + " to " + std::to_string(max) + ", not " +
             std::to_string(v);
    }
    // The range check has to come before this cast, and the bounds have to fit `T`. With a
    // `uint64_t` field and a minimum of 0, -1 is refused above instead of wrapping to a huge
    // number.
    ref.of(s) = static_cast<T>(v);
    return std::nullopt;
  };
  return d;
}

/// Whether a number's lower bound may itself be taken.
enum class Lower { Inclusive, Exclusive };

/// A number setting that must lie in [min, max] or (min, max].
template <typename Group>
SettingDescriptor number(std::string name, FieldRef<Group, double> ref, double min, Lower lower, double max,
                         std::string doc) {
  SettingDescriptor d;
  d.name = name;
  d.kind = SettingKind::Number;
  d.doc = std::move(doc);
  d.show = [ref](const Settings& s) { return showNumber(ref.of(s)); };
  d.assign = [ref, name, min, lower, max](Settings& s, const SettingValue& value) -> std::optional<std::string> {
    // A whole number such as `1` arrives as `int64_t` and is widened here, so `1` and `1.0` mean
    // the same. A text or a boolean makes `std::get<double>` throw.
    const double v = std::holds_alternative<int64_t>(value) ? static_cast<double>(std::get<int64_t>(value))
                                                            : std::get<double>(value);
    // Written so that NaN fails every bound.
    const bool aboveMin = lower == Lower::Exclusive ? v > min : v >= min;
    if (!(aboveMin && v <= max)) {
      // The wording follows the kind of lower bound: for (0, 3] and the value 0 it reads "must be
      // more than 0 and at most 3, not 0".
      return "'" + name + "' must be " + (lower == Lower::Exclusive ? "more than " : "at least ") + showNumber(min) +
             " and at most " + showNumber(max) + ", not " + showNumber(v);
    }
    ref.of(s) = v;
    return std::nullopt;
  };
  return d;
}

/// Checks a text value; returns the reason when it is refused.
using TextCheck = std::optional<std::string> (*)(const std::string& name, const std::string& value);

// For settings where an empty text has a meaning of its own, such as a default path or no file.
// Having a check that accepts everything lets `text` call `check` without a test for null.
std::optional<std::string> anyText(const std::string&, const std::string&) { return std::nullopt; }

std::optional<std::string> nonEmpty(const std::string& name, const std::string& value) {
  if (value.empty()) {
    return "'" + name + "' must not be empty";
  }
  return std::nullopt;
}

// The length counts bytes, so a UTF-8 character such as the euro sign, three bytes long, fails the
// first test. The cast matters where `char` is signed: a byte from 0x80 up would be negative there
// and pass as ASCII.
std::optional<std::string> singleCharacter(const std::string& name, const std::string& value) {
  // The locale keeps the separator as a single byte.
  if (value.size() != 1 || static_cast<unsigned char>(value[0]) >= 0x80) {
    return "'" + name + "' must be a single ASCII character, not '" + value + "'";
  }
  return std::nullopt;
}

std::optional<std::string> webAddress(const std::string& name, const std::string& value) {
  if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) {
    return "'" + name + "' must be an http:// or https:// address, not '" + value + "'";
  }
  return std::nullopt;
}

// A further language is refused until it is added both to this test and to the message.
std::optional<std::string> uiLanguage(const std::string& name, const std::string& value) {
  if (value.empty() || value == "en" || value == "de") return std::nullopt;
  return "'" + name + "' must be en, de or empty for the system's language, not '" + value + "'";
}

/// The dependency-check results the embedded analytics service can simulate.
constexpr std::array<const char*, 8> kDependencyStatuses{"available",
                                                         "unavailable_disabled",
                                                         "unavailable_invalid",
                                                         "unavailable_missing",
                                                         "unavailable_missing_permission",
                                                         "unavailable_updating",
                                                         "unavailable_updaterequired",
                                                         "unavailable_other"};

// Collects the names while it searches. A match returns early, so by the time the message is built
// the loop has run to its end and `known` holds the whole list.
std::optional<std::string> dependencyStatus(const std::string& name, const std::string& value) {
  std::string known;
  for (const char* status : kDependencyStatuses) {
    if (value == status) {
      return std::nullopt;
    }
    // Puts the separator before every name but the first, so the list has no trailing comma.
    known += known.empty() ? "" : ", ";
    known += status;
  }
  return "'" + name + "' must be one of " + known + ", not '" + value + "'";
}

/// Identifiers that go into a request path: letters, digits, "-" and "_" only,
/// so that a setting cannot reach another path or query of the server.
std::optional<std::string> pathIdentifier(const std::string& name, const std::string& value) {
  // `all_of` is true for an empty range, hence the separate test for an empty value. The cast is
  // needed because `isalnum` is undefined for negative arguments, which the bytes of non-ASCII
  // text can be.
  const bool ok = !value.empty() && std::all_of(value.begin(), value.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
  if (!ok) {
    return "'" + name + "' must be letters, digits, '-' and '_' only, not '" + value + "'";
  }
  return std::nullopt;
}

// One character other than a space or a comma is enough: `Left, A` passes, while an empty text and
// ` , ` are refused.
std::optional<std::string> keyList(const std::string& name, const std::string& value) {
  // Names are checked against the keyboard by the desktop game; here only the shape of the list.
  if (value.find_first_not_of(" ,") == std::string::npos) {
    return "'" + name + "' must name at least one key";
  }
  return std::nullopt;
}

// The match is exact, so `Fast` is refused. The accepted words stand in the test, in the message
// and in the setting's documentation text, and a new one has to be added to all three.
std::optional<std::string> pacing(const std::string& name, const std::string& value) {
  if (value == "auto" || value == "real_time" || value == "fast") return std::nullopt;
  return "'" + name + "' must be one of auto, real_time, fast, not '" + value + "'";
}

std::optional<std::string> adOutcome(const std::string& name, const std::string& value) {
  if (value == "reward" || value == "close" || value == "fail") return std::nullopt;
  return "'" + name + "' must be one of reward, close, fail, not '" + value + "'";
}

std::optional<std::string> renderQuality(const std::string& name, const std::string& value) {
  if (value == "low" || value == "medium" || value == "high") return std::nullopt;
  return "'" + name + "' must be one of low, medium, high, not '" + value + "'";
}

/// The advertising service's application key: 8 lower-case hexadecimal characters.
std::optional<std::string> appKey(const std::string& name, const std::string& value) {
  // The fixed length already rules out an empty value. Upper-case letters fail the range test, so
  // `A` is refused where `a` passes.
  const bool ok = value.size() == 8 && std::all_of(value.begin(), value.end(), [](char c) {
                    return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
                  });
  if (!ok) return "'" + name + "' must be 8 lower-case hexadecimal characters, not '" + value + "'";
  return std::nullopt;
}

/// A yes/no setting.
template <typename Group>
SettingDescriptor flag(std::string name, FieldRef<Group, bool> ref, std::string doc) {
  SettingDescriptor d;
  // Can be moved, unlike in the other factories: both booleans are allowed, so `assign` has no
  // message that would need the name.
  d.name = std::move(name);
  d.kind = SettingKind::Boolean;
  d.doc = std::move(doc);
  d.show = [ref](const Settings& s) { return std::string(ref.of(s) ? "true" : "false"); };
  d.assign = [ref](Settings& s, const SettingValue& value) -> std::optional<std::string> {
    ref.of(s) = std::get<bool>(value);
    return std::nullopt;
  };
  return d;
}

/// A text or path setting, checked by `check`.
template <typename Group, typename T>
SettingDescriptor text(std::string name, FieldRef<Group, T> ref, TextCheck check, std::string doc,
                       std::string defaultDoc = {}) {
  SettingDescriptor d;
  d.name = name;
  d.kind = SettingKind::Text;
  d.doc = std::move(doc);
  d.defaultDoc = std::move(defaultDoc);
  d.show = [ref](const Settings& s) {
    // Decided at compile time because only a path has `string()`; with a plain `if`, the
    // instantiation for `std::string` fields would not compile.
    if constexpr (std::is_same_v<T, std::filesystem::path>) {
      return showText(ref.of(s).string());
    } else {
      return showText(ref.of(s));
    }
  };
  d.assign = [ref, name, check](Settings& s, const SettingValue& value) -> std::optional<std::string> {
    const std::string& v = std::get<std::string>(value);
    // The check runs on the raw text before anything is stored, so a refused value leaves the
    // field as it was.
    if (auto reason = check(name, v)) {
      return reason;
    }
    // Builds the field's own type from the text, a `std::string` or a `std::filesystem::path`.
    ref.of(s) = T(v);
    return std::nullopt;
  };
  return d;
}

// The order here is the order of the documentation table. Names have to be unique, since
// `findSetting` returns the first match, and each needs its group before the dot for
// `isSettingGroup`. Nothing compares the name with the member pointers, so the two have to be kept
// in step by hand.
std::vector<SettingDescriptor> buildCatalogue() {
  using E = EngineSettings;
  using St = StorageSettings;
  using A = AnalyticsSettings;
  using O = OnlineSettings;
  // Shared upper bound of the settings that are durations in seconds, apart from the two step
  // lengths of the engine.
  constexpr double kHour = 3600.0;
  std::vector<SettingDescriptor> all;
  all.push_back(number("engine.frame_time", FieldRef<E, double>{&Settings::engine, &E::frameTime}, kMinFrameTime,
                       Lower::Inclusive, 1.0, "Fixed frame time of headless runs, in seconds."));
  // `number` takes no documented default, so it is set afterwards. This has to follow its
  // `push_back` directly, because `back()` is whatever entry was added last. As a decimal, 1/60
  // would show as a long row of digits.
  all.back().defaultDoc = "`1/60`";
  // The lower bound is exclusive because steps of length 0 would never add up to any game time.
  all.push_back(number("engine.fixed_step", FieldRef<E, double>{&Settings::engine, &E::fixedStep}, 0.0,
                       Lower::Exclusive, 1.0, "Length of one physics step, in seconds of scaled game time."));
  // The field is unsigned 64-bit, but a `SettingValue` carries integers as `int64_t`, so the range
  // stops at 9223372036854775807, the largest value that can arrive.
  all.push_back(integer("engine.seed", FieldRef<E, uint64_t>{&Settings::engine, &E::seed}, 0,
                        std::numeric_limits<int64_t>::max(),
                        "Seed of the random source; the same seed replays the same headless run."));
  all.push_back(text("engine.pacing", FieldRef<E, std::string>{&Settings::engine, &E::pacing}, pacing,
                     "`real_time` keeps frames from running ahead of the wall clock, windowed or headless (web "
                     "requests and the analytics check take real time), `fast` runs frames as fast as it can, "
                     "`auto` is `real_time` for a headless run, `fast` under `--drive` and the display's own pace "
                     "in the window."));
  // Must not be empty, unlike the paths below, whose empty value selects a default. The documented
  // default is given as text because it depends on the environment.
  all.push_back(text("storage.data_dir", FieldRef<St, std::filesystem::path>{&Settings::storage, &St::dataDir},
                     nonEmpty, "Folder of the prefs store and the analytics file.",
                     "`$XDG_DATA_HOME/velmarsh`, else `~/.local/share/velmarsh`"));
  // `anyText` has to let the empty value through, since that is what asks for the default. That
  // default follows `storage.data_dir`, so the table describes it instead of showing an empty
  // string.
  all.push_back(text("storage.prefs_path", FieldRef<St, std::filesystem::path>{&Settings::storage, &St::prefsPath},
                     anyText, "The prefs store's SQLite file; empty for the default.", "`<data_dir>/prefs.sqlite3`"));
  all.push_back(text("storage.assets_dir", FieldRef<St, std::filesystem::path>{&Settings::storage, &St::assetsDir},
                     anyText, "Folder of the game's data files (levels, world); empty to find it beside the program.",
                     "`<bin>/assets`, `<bin>/../assets` or `<bin>/../share/velmarsh/assets`, the first that exists"));
  all.push_back(text("log.file", FieldRef<LogSettings, std::filesystem::path>{&Settings::log, &LogSettings::file},
                     anyText, "A file that receives a copy of the debug log; empty for none."));
  all.push_back(text("locale.decimal_point",
                     FieldRef<LocaleSettings, std::string>{&Settings::locale, &LocaleSettings::decimalPoint},
                     singleCharacter, "Separator between the whole and the fractional part of a number."));
  // Only emptiness is refused here; the pattern itself is not parsed.
  all.push_back(text("locale.short_date",
                     FieldRef<LocaleSettings, std::string>{&Settings::locale, &LocaleSettings::shortDate}, nonEmpty,
                     "Pattern of the short date text, such as `M/d/yyyy` or `dd.MM.yyyy`."));
  // 0 is refused, so it cannot be used to mean "no limit".
  all.push_back(number("web.timeout_seconds",
                       FieldRef<WebSettings, double>{&Settings::web, &WebSettings::timeoutSeconds}, 0.0,
                       Lower::Exclusive, kHour, "Longest a web request may take, in seconds."));
  // The upper bound is 2 to the power of 30, or 1073741824 bytes (1 GiB).
  all.push_back(integer("web.max_body_bytes",
                        FieldRef<WebSettings, int64_t>{&Settings::web, &WebSettings::maxBodyBytes}, 1, int64_t{1} << 30,
                        "Largest web response body accepted, in bytes."));
  all.push_back(text("analytics.events_file", FieldRef<A, std::filesystem::path>{&Settings::analytics, &A::eventsFile},
                     anyText,
                     "File the analytics events are appended to, one JSON object a line; empty for the default.",
                     "`<data_dir>/analytics.jsonl`"));
  all.push_back(text("analytics.dependency_status",
                     FieldRef<A, std::string>{&Settings::analytics, &A::dependencyStatus}, dependencyStatus,
                     "What the analytics dependency check reports: `available` or a failure such as "
                     "`unavailable_missing`, `unavailable_disabled`, `unavailable_updating`, "
                     "`unavailable_other`."));
  // Here 0 is allowed, unlike for the timeouts: a delay of nothing is a valid delay.
  all.push_back(number("analytics.dependency_delay_seconds",
                       FieldRef<A, double>{&Settings::analytics, &A::dependencyDelaySeconds}, 0.0, Lower::Inclusive,
                       kHour, "How long the analytics dependency check takes, in seconds."));
  all.push_back(text("online.feed_base_url", FieldRef<O, std::string>{&Settings::online, &O::feedBaseUrl}, webAddress,
                     "Scheme, host and port of the spreadsheet feeds of the cross-promotion list."));
  // Checked as a path identifier rather than by `nonEmpty`, so a `/` or `?` in the value is
  // refused.
  all.push_back(text("online.spreadsheet_id", FieldRef<O, std::string>{&Settings::online, &O::spreadsheetId},
                     pathIdentifier, "Identifier of the published design spreadsheet."));
  all.push_back(text("online.marketing_base_url", FieldRef<O, std::string>{&Settings::online, &O::marketingBaseUrl},
                     webAddress, "Scheme, host and port of the published marketing sheet."));
  all.push_back(text("online.marketing_doc_id", FieldRef<O, std::string>{&Settings::online, &O::marketingDocId},
                     pathIdentifier, "Published document id of the marketing sheet."));
  all.push_back(text("online.store_base_url", FieldRef<O, std::string>{&Settings::online, &O::storeBaseUrl}, webAddress,
                     "Scheme and host of the app store's web pages."));
  all.push_back(text("online.network_check_url", FieldRef<O, std::string>{&Settings::online, &O::networkCheckUrl},
                     webAddress,
                     "Address fetched to decide whether the network is reachable; the one plain `http` address "
                     "allowed besides loopback hosts."));
  all.push_back(text("online.ca_file", FieldRef<O, std::filesystem::path>{&Settings::online, &O::caFile}, anyText,
                     "A PEM file of certificate authorities trusted besides the system's; empty for none."));
  all.push_back(flag("online.offline", FieldRef<O, bool>{&Settings::online, &O::offline},
                     "True makes every web request fail as a network error."));
  all.push_back(number("online.sync_seconds", FieldRef<O, double>{&Settings::online, &O::syncSeconds}, 0.0,
                       Lower::Exclusive, kHour,
                       "Wall-clock seconds the start-up's spreadsheet sync may take in all; worksheets not arrived "
                       "by then are left out and logged."));
  all.push_back(integer("online.sync_max_worksheets", FieldRef<O, int64_t>{&Settings::online, &O::syncMaxWorksheets}, 1,
                        1000,
                        "Most worksheets of the spreadsheet that the sync reads; the rest are left out and logged."));
  using Ad = AdsSettings;
  all.push_back(flag("ads.available", FieldRef<Ad, bool>{&Settings::ads, &Ad::available},
                     "Whether the local rewarded-video simulator has a video to show."));
  all.push_back(text("ads.outcome", FieldRef<Ad, std::string>{&Settings::ads, &Ad::outcome}, adOutcome,
                     "How a simulated video ends: `reward` (reward, then close), `close` (no reward) or `fail`."));
  all.push_back(number("ads.video_seconds", FieldRef<Ad, double>{&Settings::ads, &Ad::videoSeconds}, 0.0,
                       Lower::Inclusive, kHour, "Length of one simulated video, in unscaled seconds."));
  all.push_back(text("ads.app_key", FieldRef<Ad, std::string>{&Settings::ads, &Ad::appKey}, appKey,
                     "Application key of the advertising service (8 lower-case hexadecimal characters)."));
  using R = RenderSettings;
  all.push_back(text("render.quality", FieldRef<R, std::string>{&Settings::render, &R::quality}, renderQuality,
                     "How the world is drawn: `low` (no shadows, one sample a pixel, few effects), `medium` or "
                     "`high` (sharper shadows, more samples, every effect)."));
  // The factor applies to width and height alike, so the number of pixels falls with its square:
  // 0.5 draws a quarter of them, and the minimum of 0.25 a sixteenth.
  all.push_back(number("render.scale", FieldRef<R, double>{&Settings::render, &R::scale}, 0.25, Lower::Inclusive, 1.0,
                       "Share of the window's width and height the 3D view is drawn at; the UI stays sharp."));
  // Width and height are checked separately, so any pairing within the two ranges passes, whatever
  // its proportions.
  all.push_back(integer("render.window_width", FieldRef<R, int64_t>{&Settings::render, &R::windowWidth}, 320, 7680,
                        "Width of the window's drawing area when it opens, in pixels."));
  all.push_back(integer("render.window_height", FieldRef<R, int64_t>{&Settings::render, &R::windowHeight}, 240, 4320,
                        "Height of the window's drawing area when it opens, in pixels."));
  using C = ControlsSettings;
  // The key settings differ only in name, field and first sentence; group, check and the closing
  // sentence are the same for all. A further key list takes one row here plus its field in
  // `ControlsSettings`, and the rows' order is their order in the table.
  const struct {
    const char* name;
    std::string C::*field;
    const char* doc;
  } keys[] = {{"controls.throttle_keys", &C::throttleKeys, "Keys that press the throttle."},
              {"controls.brake_keys", &C::brakeKeys, "Keys that press the brake."},
              {"controls.steer_left_keys", &C::steerLeftKeys, "Keys that steer left."},
              {"controls.steer_right_keys", &C::steerRightKeys, "Keys that steer right."},
              {"controls.handbrake_keys", &C::handbrakeKeys, "Keys that pull the handbrake."},
              {"controls.reverse_gear_keys", &C::reverseGearKeys, "Keys that switch between drive and reverse."},
              {"controls.back_keys", &C::backKeys, "Keys that act as the device's back key."}};
  // Each text gets the shared ending, as in "Keys that press the brake. SDL key names, separated
  // by commas." The conversion to `std::string` is needed because two character pointers cannot be
  // added.
  for (const auto& key : keys)
    all.push_back(text(key.name, FieldRef<C, std::string>{&Settings::controls, key.field}, keyList,
                       std::string(key.doc) + " SDL key names, separated by commas."));
  // As a multiplier, 0 would cancel all steering, so the lower bound is exclusive.
  all.push_back(number("controls.steering_sensitivity",
                       FieldRef<C, double>{&Settings::controls, &C::steeringSensitivity}, 0.0, Lower::Exclusive, 3.0,
                       "Multiplies the steering of keys, gamepad sticks and on-screen controls."));
  all.push_back(text("ui.language", FieldRef<UiSettings, std::string>{&Settings::ui, &UiSettings::language}, uiLanguage,
                     "Language of the screens: `en`, `de`, or empty for the system's (English when it has no words "
                     "for that one)."));
  // The range starts at 1, so texts can be enlarged by up to half but not made smaller.
  all.push_back(number("ui.text_scale", FieldRef<UiSettings, double>{&Settings::ui, &UiSettings::textScale}, 1.0,
                       Lower::Inclusive, 1.5, "Multiplies the size of every text on the screens."));
  return all;
}

}  // namespace

// Built on the first call; the language guarantees that this happens once even when several
// threads arrive together. The vector is constant afterwards, so references and pointers to its
// entries stay valid until the program's static objects are destroyed.
const std::vector<SettingDescriptor>& settingCatalogue() {
  static const std::vector<SettingDescriptor> catalogue = buildCatalogue();
  return catalogue;
}

// Compares the full dotted name, case included. The result points into the shared catalogue, so
// the caller must not delete it.
const SettingDescriptor* findSetting(std::string_view name) {
  for (const SettingDescriptor& setting : settingCatalogue()) {
    if (setting.name == name) {
      return &setting;
    }
  }
  return nullptr;
}

bool isSettingGroup(std::string_view name) {
  for (const SettingDescriptor& setting : settingCatalogue()) {
    std::string_view full = setting.name;
    // The length test comes first so that `full[name.size()]` is within the text. The dot keeps
    // partial words out: for `engine.seed`, `engine` matches because character 6 is a dot, while
    // `eng` finds an `i` at character 3. A complete setting name is not a group.
    if (full.size() > name.size() && full.substr(0, name.size()) == name && full[name.size()] == '.') {
      return true;
    }
  }
  return false;
}

std::string_view describeKind(SettingKind kind) {
  switch (kind) {
    case SettingKind::Integer:
      return "an integer";
    case SettingKind::Number:
      return "a number";
    case SettingKind::Text:
      return "a string";
    case SettingKind::Boolean:
      return "a boolean";
  }
  // Reached only by a value outside the enumerators. With no `default` in the switch, compilers
  // can warn when a new kind is not handled.
  return "a value";
}

std::string settingsMarkdownTable() {
  // A default-constructed `Settings` supplies the defaults, so the table follows the struct
  // without a second list of values.
  const Settings defaults;
  std::string table = "| Setting | Default | Meaning |\n|---|---|---|\n";
  for (const SettingDescriptor& setting : settingCatalogue()) {
    // `defaultDoc` brings its own backticks, as in `1/60` for the frame time, so only the shown
    // value is wrapped here.
    const std::string shown = setting.defaultDoc.empty() ? "`" + setting.show(defaults) + "`" : setting.defaultDoc;
    // The texts go in unescaped, so a `|` or a line break in a `doc` or `defaultDoc` would break
    // the row.
    table += "| `" + setting.name + "` | " + shown + " | " + setting.doc + " |\n";
  }
  return table;
}

}  // namespace vm
