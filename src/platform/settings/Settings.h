#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FrameLoopConfig.h"

namespace vm {

/// A settings file or override that was refused. The message reads
/// "<source>:<line>: <reason>", or "<source>: <reason>" when there is no line.
class SettingsError : public std::runtime_error {
 public:
  /// `line` is 1-based; 0 when the failure has no line (a missing file, the command line).
  SettingsError(std::string source, int line, std::string reason);

  /// The file name as given, or "command line".
  const std::string& source() const { return source_; }
  /// The 1-based line of the failure, or 0.
  int line() const { return line_; }
  /// What was wrong, without the source and line.
  const std::string& reason() const { return reason_; }

 private:
  std::string source_;
  int line_;
  std::string reason_;
};

/// The user's data folder: `$XDG_DATA_HOME/velmarsh`, else `~/.local/share/velmarsh`.
/// Read from the environment each time it is called.
std::filesystem::path defaultDataDir();

/// The game's data files (levels, world) found beside the program: the first of
/// `<program folder>/assets`, `<program folder>/../assets` (a build folder and its
/// test programs) and `<program folder>/../share/velmarsh/assets` (an installed
/// game) that exists; the installed location when none does.
std::filesystem::path defaultAssetsDir();

/// The shortest fixed frame time, seconds: a thousand frames a second, beyond any
/// display or test. Shorter ones would run no physics step for millions of frames.
inline constexpr double kMinFrameTime = 0.001;

/// Frame clock and randomness of a run (TOML table `[engine]`).
struct EngineSettings {
  /// Fixed frame time of headless runs, in seconds.
  double frameTime = FrameLoopConfig{}.frameTime;
  /// Length of one physics step, in seconds of scaled game time.
  double fixedStep = 0.02;
  /// Seed of the run's random source; the same seed replays the same headless run.
  uint64_t seed = FrameLoopConfig{}.seed;
  /// "auto" (headless runs keep to the wall clock, the automation protocol runs as fast as it can),
  /// "real_time" or "fast".
  std::string pacing = "auto";
};

/// Where lasting data lives (TOML table `[storage]`).
struct StorageSettings {
  /// Folder of the prefs store and the analytics file.
  std::filesystem::path dataDir = defaultDataDir();
  /// The prefs store's file; empty means `<dataDir>/prefs.sqlite3`.
  std::filesystem::path prefsPath;
  /// Folder of the game's data files; empty means `defaultAssetsDir()`.
  std::filesystem::path assetsDir;
};

/// The debug log (TOML table `[log]`).
struct LogSettings {
  /// A file that receives a copy of the debug log; empty means none.
  std::filesystem::path file;
};

/// How numbers and dates are written as text (TOML table `[locale]`).
struct LocaleSettings {
  /// Separator between the whole and the fractional part of a number: one ASCII character.
  std::string decimalPoint = ".";
  /// Pattern of the short date text, such as "M/d/yyyy" or "dd.MM.yyyy".
  std::string shortDate = "M/d/yyyy";
};

/// Limits of every web request (TOML table `[web]`).
struct WebSettings {
  /// Longest a request may take, in seconds, before it fails.
  double timeoutSeconds = 10.0;
  /// Largest response body accepted, in bytes; a longer one fails the request.
  int64_t maxBodyBytes = 8 * 1024 * 1024;
};

/// The embedded analytics service (TOML table `[analytics]`).
struct AnalyticsSettings {
  /// File the events are appended to, one JSON object a line; empty means
  /// `<dataDir>/analytics.jsonl`.
  std::filesystem::path eventsFile;
  /// What the service's dependency check reports: "available" or a failure name.
  std::string dependencyStatus = "available";
  /// How long the dependency check takes on its worker thread, in seconds.
  double dependencyDelaySeconds = 0.1;
};

/// Where online content comes from and how it is fetched (TOML table `[online]`).
struct OnlineSettings {
  /// Scheme, host and port of the spreadsheet feeds (cross-promotion list); the
  /// content server's address by default, an HTTPS host in a real deployment.
  std::string feedBaseUrl = "http://127.0.0.1:8765";
  /// Identifier of the published design spreadsheet.
  std::string spreadsheetId = "1VelmarshGameDesignData-PlayStore_2026a0b1c2";
  /// Scheme, host and port of the published marketing sheet.
  std::string marketingBaseUrl = "http://127.0.0.1:8765";
  /// Published document id of the marketing sheet.
  std::string marketingDocId = "2PACX-1vVelmarshMarketingSheet_published0a1b2c3d4e5f6g7h8i9j0k1l2m3n4o5p6q7r8s9t0u1v2w";
  /// Scheme and host of the app store's web pages (store links of the game and the maker).
  std::string storeBaseUrl = "https://play.google.com";
  /// Address fetched to decide whether the network is reachable: a well-known
  /// public site's root page over plain HTTP.
  std::string networkCheckUrl = "http://www.google.com/";
  /// A PEM file of certificate authorities trusted besides the system's; empty for none.
  std::filesystem::path caFile;
  /// True makes every web request fail as a network error, and the game counts the network as unreachable.
  bool offline = false;
  /// Wall-clock seconds the start-up's spreadsheet sync may take in all; the
  /// worksheets that have not arrived by then are left out.
  double syncSeconds = 15.0;
  /// Most worksheets of the spreadsheet that the sync reads; the rest are left out.
  int64_t syncMaxWorksheets = 16;
};

/// The embedded rewarded-video simulator and the advertising key (TOML table `[ads]`).
struct AdsSettings {
  /// Whether a rewarded video is available.
  bool available = true;
  /// How a video ends: "reward", "close" or "fail".
  std::string outcome = "reward";
  /// Length of one video, in unscaled seconds.
  double videoSeconds = 3.0;
  /// Application key of the advertising service: 8 lower-case hexadecimal characters.
  std::string appKey = "1c5e9a7d";
};

/// The desktop game's controls (TOML table `[controls]`). Keys are SDL key names
/// ("Up", "W", "Space", "Left Shift"), several separated by commas.
struct ControlsSettings {
  std::string throttleKeys = "Up,W";
  std::string brakeKeys = "Down,S";
  std::string steerLeftKeys = "Left,A";
  std::string steerRightKeys = "Right,D";
  std::string handbrakeKeys = "Space";
  std::string reverseGearKeys = "R";
  std::string backKeys = "Escape";
  /// Multiplies the steering of keys, sticks and on-screen controls.
  double steeringSensitivity = 1.0;
};

/// How the desktop game draws its world and opens its window (TOML table `[render]`).
struct RenderSettings {
  /// "low", "medium" or "high": shadows, multisampling and effects traded for speed.
  std::string quality = "medium";
  /// Share of the window's width and height the 3D view is drawn at; the UI stays sharp.
  double scale = 1.0;
  /// Size of the window's drawing area when it opens, in pixels.
  int64_t windowWidth = 1280;
  int64_t windowHeight = 720;
};

/// How the game's screens read (TOML table `[ui]`).
struct UiSettings {
  /// Language of every visible text: "en", "de", or empty for the system's
  /// (`LC_ALL`, `LC_MESSAGES`, `LANG`), English when the game has no words for it.
  std::string language;
  /// Multiplies the size of every text, 1.0 to 1.5.
  double textScale = 1.0;
};

/// Every setting of the program, with its documented default. Fields may be set
/// directly; `applyOverride` and the settings file go through the same checks.
struct Settings {
  EngineSettings engine;
  StorageSettings storage;
  LogSettings log;
  LocaleSettings locale;
  WebSettings web;
  AnalyticsSettings analytics;
  OnlineSettings online;
  /// Rewarded videos (TOML table `[ads]`).
  AdsSettings ads;
  /// Keys and steering of the desktop game (TOML table `[controls]`).
  ControlsSettings controls;
  /// The desktop game's drawing (TOML table `[render]`).
  RenderSettings render;
  /// Language and text size of the screens (TOML table `[ui]`).
  UiSettings ui;

  /// The prefs store's file, with the default filled in.
  std::filesystem::path prefsFile() const;
  /// The analytics events file, with the default filled in.
  std::filesystem::path eventsFile() const;
  /// The data files' folder, with the default filled in.
  std::filesystem::path assetsFolder() const;
};

/// Reads a TOML settings file over `settings`. Throws `SettingsError` for a file
/// that cannot be read, bad syntax, an unknown setting, a wrong type or a value
/// out of range; `settings` is left unchanged then.
void applySettingsFile(Settings& settings, const std::filesystem::path& file);

/// Reads TOML text over `settings`; `source` names it in error messages.
void applySettingsText(Settings& settings, std::string_view text, const std::string& source);

/// Sets one setting from text, e.g. name "engine.seed" and value "7", with the
/// same checks as the file. Throws `SettingsError`.
void setSetting(Settings& settings, std::string_view name, std::string_view value);

/// Applies a command-line override "name=value", e.g. "engine.frame_time=0.02".
void applyOverride(Settings& settings, std::string_view assignment);

/// The defaults, then `file` when given, then each override in order.
Settings loadSettings(const std::optional<std::filesystem::path>& file, const std::vector<std::string>& overrides = {});

/// The documentation of every setting as a markdown table (name, default, meaning).
std::string settingsMarkdownTable();

}  // namespace vm
