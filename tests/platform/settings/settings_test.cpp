/*
 * Pins down where settings get their values: built-in defaults, the environment for the data
 * folder, a TOML file, and name=value overrides that win over the file. Bad input throws a
 * SettingsError carrying a source, a line where there is one, and a reason, and the tests check
 * that settings already held survive it. Many messages are compared word for word, so a changed
 * range or wording must be changed here as well. Tests that need a file write one into a temporary
 * folder, and those that depend on the environment restore it afterwards.
 */
#include "platform/settings/Settings.h"
#include "platform/settings/SettingsCatalogue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

namespace vm {
namespace {
namespace fs = std::filesystem;

/// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the string literals
  // used here do. A null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string, because the memory getenv points to may change once
    // setenv runs.
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  // A variable that did not exist before is removed again, not left behind with an empty value.
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
  // A copy would restore the variable a second time, possibly after a later change.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

/// A settings file in a fresh temporary folder.
class SettingsFile {
 public:
  // The temporary stream closes at the end of this statement, so the text is on disk before a test
  // reads the file. The folder is a member and already exists when this body runs.
  explicit SettingsFile(const std::string& text) { std::ofstream(path()) << text; }

  fs::path path() const { return folder_ / "settings.toml"; }

 private:
  test::TempDir folder_;
};

TEST(Settings, DefaultsAndTheDataFolderFollowTheEnvironment) {
  const Settings s;
  EXPECT_DOUBLE_EQ(s.engine.frameTime, 1.0 / 60.0);
  EXPECT_DOUBLE_EQ(s.engine.fixedStep, 0.02);
  EXPECT_EQ(s.engine.seed, 1u);
  EXPECT_EQ(s.locale.decimalPoint, ".");
  EXPECT_EQ(s.locale.shortDate, "M/d/yyyy");
  EXPECT_DOUBLE_EQ(s.web.timeoutSeconds, 10.0);
  // 8 * 1024 * 1024 is 8388608 bytes.
  EXPECT_EQ(s.web.maxBodyBytes, 8 * 1024 * 1024);
  EXPECT_EQ(s.analytics.dependencyStatus, "available");
  EXPECT_DOUBLE_EQ(s.analytics.dependencyDelaySeconds, 0.1);
  EXPECT_EQ(s.online.feedBaseUrl, "http://127.0.0.1:8765");
  EXPECT_EQ(s.online.spreadsheetId.size(), 44u);
  EXPECT_EQ(s.online.marketingDocId.size(), 86u);
  EXPECT_EQ(s.online.networkCheckUrl, "http://www.google.com/");
  EXPECT_TRUE(s.online.caFile.empty());
  EXPECT_FALSE(s.online.offline);
  EXPECT_TRUE(s.log.file.empty());

  struct Case {
    const char* xdg;
    const char* home;
    fs::path dataDir;
  };
  // An absolute XDG_DATA_HOME gets "velmarsh" appended: /xdg/data becomes /xdg/data/velmarsh. When
  // it is unset or relative, the folder falls back to .local/share/velmarsh below HOME.
  const std::vector<Case> cases{
      {"/xdg/data", "/home/p", "/xdg/data/velmarsh"},
      {nullptr, "/home/p", "/home/p/.local/share/velmarsh"},
      {"", "/home/p", "/home/p/.local/share/velmarsh"},
      {"relative/data", "/home/p", "/home/p/.local/share/velmarsh"},  // a relative value is ignored
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    // The data folder is worked out as Settings is constructed, so this must come after both
    // variables are set.
    const Settings fresh;
    EXPECT_EQ(fresh.storage.dataDir, c.dataDir) << (c.xdg != nullptr ? c.xdg : "(unset)");
    EXPECT_EQ(fresh.prefsFile(), c.dataDir / "prefs.sqlite3");
    EXPECT_EQ(fresh.eventsFile(), c.dataDir / "analytics.jsonl");
  }
}

TEST(Settings, AValidFileSetsEverySettingItNames) {
  SettingsFile file(R"(# every group once
[engine]
frame_time = 0.05
fixed_step = 1        # an integer is a fine number
seed = 42

[storage]
data_dir = "/srv/velmarsh"

[log]
file = "/var/log/velmarsh.log"

[locale]
decimal_point = ","
short_date = "dd.MM.yyyy"

[web]
timeout_seconds = 2.5
max_body_bytes = 1024

[analytics]
dependency_status = "unavailable_updating"
dependency_delay_seconds = 0

[online]
feed_base_url = "https://feeds.example.test"
spreadsheet_id = "abc-DEF_123"
network_check_url = "https://example.test/"
ca_file = "/etc/velmarsh/ca.pem"
offline = true

[controls]
throttle_keys = "I"
steer_left_keys = "J, Keypad 4"
steering_sensitivity = 0.5
)");
  Settings s;
  // Applying the file changes only what it names, so whatever it leaves out still holds the value
  // from the constructor.
  applySettingsFile(s, file.path());
  EXPECT_DOUBLE_EQ(s.engine.frameTime, 0.05);
  // The file gives the integer 1 for a setting that holds a floating-point number; it is widened
  // instead of refused.
  EXPECT_DOUBLE_EQ(s.engine.fixedStep, 1.0);
  EXPECT_EQ(s.engine.seed, 42u);
  EXPECT_EQ(s.storage.dataDir, "/srv/velmarsh");
  // The file names neither the preferences file nor the events file, so both paths follow its
  // data_dir.
  EXPECT_EQ(s.prefsFile(), "/srv/velmarsh/prefs.sqlite3");
  EXPECT_EQ(s.eventsFile(), "/srv/velmarsh/analytics.jsonl");
  EXPECT_EQ(s.log.file, "/var/log/velmarsh.log");
  EXPECT_EQ(s.locale.decimalPoint, ",");
  EXPECT_EQ(s.locale.shortDate, "dd.MM.yyyy");
  EXPECT_DOUBLE_EQ(s.web.timeoutSeconds, 2.5);
  EXPECT_EQ(s.web.maxBodyBytes, 1024);
  EXPECT_EQ(s.analytics.dependencyStatus, "unavailable_updating");
  EXPECT_DOUBLE_EQ(s.analytics.dependencyDelaySeconds, 0.0);
  EXPECT_EQ(s.online.feedBaseUrl, "https://feeds.example.test");
  EXPECT_EQ(s.online.spreadsheetId, "abc-DEF_123");
  EXPECT_EQ(s.online.networkCheckUrl, "https://example.test/");
  EXPECT_EQ(s.online.caFile, "/etc/velmarsh/ca.pem");
  EXPECT_TRUE(s.online.offline);
  EXPECT_EQ(s.controls.throttleKeys, "I");
  // Key lists are kept as the text that was written, including the space after the comma.
  EXPECT_EQ(s.controls.steerLeftKeys, "J, Keypad 4");
  EXPECT_EQ(s.controls.brakeKeys, "Down,S") << "keys not named keep their default";
  EXPECT_DOUBLE_EQ(s.controls.steeringSensitivity, 0.5);
}

TEST(Settings, OverridesWinOverTheFileAndDerivedPathsFollowThem) {
  // Dotted names at the top level mean the same as keys under a [table] header.
  SettingsFile file(
      "engine.seed = 5\nengine.frame_time = 0.5\nstorage.data_dir = \"/from/file\"\n"
      "analytics.events_file = \"/explicit/events.jsonl\"\n");
  // The file is applied first and then the overrides in the order given, so the seed goes 5, 9,
  // 11.
  const Settings s = loadSettings(
      file.path(), {"engine.seed=9", "storage.data_dir=/from/flag", "locale.short_date=yyyy-MM-dd", "engine.seed=11"});
  EXPECT_EQ(s.engine.seed, 11u) << "the last override of a setting wins";
  EXPECT_DOUBLE_EQ(s.engine.frameTime, 0.5) << "what no override names keeps the file's value";
  EXPECT_EQ(s.locale.shortDate, "yyyy-MM-dd");
  // The preferences path is derived from the final data folder, /from/flag, and not from the
  // folder the file named.
  EXPECT_EQ(s.prefsFile(), "/from/flag/prefs.sqlite3");
  // An events file that was named outright no longer follows the data folder.
  EXPECT_EQ(s.eventsFile(), "/explicit/events.jsonl");

  Settings direct;
  // The value arrives as text and is converted to the type of the setting.
  setSetting(direct, "web.timeout_seconds", "0.25");
  EXPECT_DOUBLE_EQ(direct.web.timeoutSeconds, 0.25);
}

struct BadFile {
  const char* name;
  const char* text;
  int line;
  // Only has to occur somewhere in the message, so a case can stop before the part it does not
  // care about, such as the upper bound for the seed.
  const char* reason;
};

// GoogleTest finds this overload by argument lookup and prints the case's name; otherwise it would
// dump the bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class RefusedSettingsFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(RefusedSettingsFile, NamesTheFileTheLineAndTheReasonAndChangesNothing) {
  const BadFile& c = GetParam();
  SettingsFile file(c.text);
  Settings s;
  // A value that is neither the default nor in any case below, so a partly applied file shows. The
  // "UnknownKey" case sets the seed to 3 before its bad line, and 77 must still be there
  // afterwards.
  s.engine.seed = 77;
  try {
    applySettingsFile(s, file.path());
    FAIL() << "accepted:\n" << c.text;
  } catch (const SettingsError& error) {
    const std::string message = error.what();
    const std::string where = file.path().string() + ":" + std::to_string(c.line) + ": ";
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // message begins with file, line and colon.
    EXPECT_EQ(message.rfind(where, 0), 0u) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(error.line(), c.line);
    EXPECT_EQ(error.source(), file.path().string());
  }
  EXPECT_EQ(s.engine.seed, 77u) << "a refused file must not be half applied";
  EXPECT_DOUBLE_EQ(s.engine.frameTime, 1.0 / 60.0);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// and made of letters, digits or underscores. The cases cover syntax, unknown names, wrong types
// and values out of range. A fraction such as 80.5 is refused for an integer, not rounded, and nan
// is refused for a step that must be above 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSettingsFile,
    ::testing::Values(
        BadFile{"Syntax", "[engine]\nframe_time = = 1\n", 2, ""},
        BadFile{"DuplicateKey", "[engine]\nseed = 1\nseed = 2\n", 3, "seed"},
        BadFile{"UnknownKey", "[engine]\nseed = 3\nframe_tme = 0.01\n", 3, "unknown setting 'engine.frame_tme'"},
        BadFile{"UnknownKeyAfterValidOnes", "engine.seed = 3\nengine.frame_time = 0.1\n\nwhat = 1\n", 4,
                "unknown setting 'what'"},
        BadFile{"UnknownTable", "[engin]\nseed = 1\n", 1, "unknown setting 'engin'"},
        BadFile{"GroupGivenAValue", "engine = 5\n", 1, "'engine' must be a table of settings, not an integer"},
        BadFile{"TextForInteger", "[engine]\nseed = \"one\"\n", 2, "'engine.seed' must be an integer, not a string"},
        BadFile{"NumberForInteger", "[web]\nmax_body_bytes = 80.5\n", 2,
                "'web.max_body_bytes' must be an integer, not a number"},
        BadFile{"TextForBoolean", "[online]\noffline = \"yes\"\n", 2,
                "'online.offline' must be a boolean, not a string"},
        BadFile{"IntegerForText", "[locale]\ndecimal_point = 1\n", 2,
                "'locale.decimal_point' must be a string, not an integer"},
        BadFile{"ArrayForNumber", "[web]\ntimeout_seconds = [1, 2]\n", 2,
                "'web.timeout_seconds' must be a number, not an array"},
        BadFile{"ZeroFrameTime", "[engine]\nframe_time = 0\n", 2,
                "'engine.frame_time' must be at least 0.001 and at most 1, not 0"},
        BadFile{"NanStep", "[engine]\nfixed_step = nan\n", 2, "'engine.fixed_step' must be more than 0"},
        BadFile{"NegativeSeed", "[engine]\nseed = -1\n", 2, "'engine.seed' must be from 0 to"},
        BadFile{"BodyCapTooHigh", "[web]\nmax_body_bytes = 2000000000\n", 2,
                "'web.max_body_bytes' must be from 1 to 1073741824, not 2000000000"},
        BadFile{"IdentifierLeavingThePath", "[online]\nspreadsheet_id = \"../x?y\"\n", 2,
                "'online.spreadsheet_id' must be letters, digits, '-' and '_' only"},
        BadFile{"UnknownStatus", "[analytics]\ndependency_status = \"broken\"\n", 2,
                "'analytics.dependency_status' must be one of available, "},
        BadFile{"NotAWebAddress", "[online]\nnetwork_check_url = \"ftp://host/\"\n", 2,
                "must be an http:// or https:// address"},
        BadFile{"LongDecimalPoint", "[locale]\ndecimal_point = \"..\"\n", 2,
                "'locale.decimal_point' must be a single ASCII character, not '..'"},
        BadFile{"EmptyDataDir", "[storage]\ndata_dir = \"\"\n", 2, "'storage.data_dir' must not be empty"},
        BadFile{"NoKeys", "[controls]\nbrake_keys = \" , \"\n", 2, "'controls.brake_keys' must name at least one key"},
        BadFile{"NoSteering", "[controls]\nsteering_sensitivity = 0\n", 2,
                "'controls.steering_sensitivity' must be more than 0 and at most 3, not 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// Returns an empty text when times is zero or less.
std::string repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

TEST(Settings, TextsBeyondTheParsersLimitsAreRefusedBeforeParsingNamingTheLimit) {
  const std::string parts = "a key or table header has more than 32 dotted parts";
  const struct {
    const char* name;
    std::string text;
    // Zero stands for no line: the size limit concerns the whole text, while the limit on parts
    // can point at the line that breaks it.
    int line;
    // Only the start of the reason, since the real one may go on after it.
    std::string reason;
  } cases[] = {
      {"80 KB dotted key", "a" + repeated(".a", 40'000) + " = 1\n", 0,
       "the settings text is 80006 bytes, more than the 65536 a settings file may hold"},
      {"deep dotted key", "engine" + repeated(".a", 20'000) + " = 1\n", 1, parts},
      {"deep table header", "# settings\n[" + repeated("a.", 20'000) + "a]\n", 2, parts},
      {"deep key in an inline table", "x = { " + repeated("a . ", 10'000) + "b = 1 }\n", 1, parts},
      {"deep quoted key", "[engine]\n" + repeated("\"a\".", 40) + "b = 1\n", 2, parts},
  };
  // The first text is 1 + 40000 * 2 + 5 = 80006 bytes and meets the size limit. The others stay
  // below 65536 bytes, for example about 40000 for 20000 repeats of ".a", so only the count of
  // parts can refuse them. The quoted key has 41 parts, just over the 32 allowed.
  for (const auto& c : cases) {
    Settings s;
    try {
      applySettingsText(s, c.text, "settings.toml");
      FAIL() << c.name << " was accepted";
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.line(), c.line) << c.name;
      EXPECT_EQ(error.reason().substr(0, c.reason.size()), c.reason) << c.name << ": " << error.what();
    }
  }
}

TEST(Settings, DotsInStringsCommentsAndNumbersAreNotKeyParts) {
  Settings s;
  // 200 dots would be far beyond 32 parts if the count took them for separators.
  const std::string dots = repeated(".", 200);
  // Puts the dots in a comment line, in a comment after a value and inside a quoted address. The
  // address must come back whole, which shows that nothing was cut at a # or a dot.
  applySettingsText(s,
                    "# " + dots + "\n[online]\nmarketing_doc_id = \"x\" # " + dots +
                        "\nfeed_base_url = \"http://127.0.0.1/" + dots + "\"\n[engine]\nframe_time = 0.02\n",
                    "settings.toml");
  EXPECT_EQ(s.online.feedBaseUrl, "http://127.0.0.1/" + dots);
  EXPECT_DOUBLE_EQ(s.engine.frameTime, 0.02);
}

TEST(Settings, OnlyARegularFileWithinTheSizeLimitIsRead) {
  test::TempDir dir;
  const fs::path large = dir / "large.toml";
  // Two characters, 70000 letters and a newline make the 70003 bytes named in the reason below.
  std::ofstream(large) << "# " << repeated("x", 70'000) << "\n";
  // What kind of file it is has to be settled before its contents are read: /dev/zero never ends,
  // so reading it through would not return.
  std::vector<std::pair<fs::path, std::string>> cases = {
      {dir.path(), "the settings file is a folder"},
      {"/dev/zero", "the settings file is a device, not a regular file"},
      {large, "the settings file is 70003 bytes, more than the 65536 bytes a settings file may hold"},
  };
#ifndef __EMSCRIPTEN__
  // The browser build's file system makes a plain file where a FIFO is asked for.
  const fs::path fifo = dir / "fifo.toml";
  // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
  // here does, so a plain open would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  cases.emplace_back(fifo, "the settings file is a FIFO, not a regular file");
#endif
  for (const auto& [file, reason] : cases) {
    Settings s;
    try {
      applySettingsFile(s, file);
      FAIL() << file << " was read";
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.source(), file.string());
      EXPECT_EQ(error.reason(), reason);
    }
  }
}

TEST(Settings, AMissingFileIsRefusedWithItsName) {
  Settings s;
  const fs::path missing = fs::temp_directory_path() / "velmarsh-no-such-folder" / "settings.toml";
  try {
    applySettingsFile(s, missing);
    FAIL() << "read a missing file";
  } catch (const SettingsError& error) {
    // With no line to point at, the message goes straight from the file name to the reason, which
    // ends in the system's own text for the error.
    EXPECT_EQ(std::string(error.what()),
              missing.string() + ": the settings file cannot be read: No such file or directory");
  }
}

TEST(Settings, BadOverridesAreRefusedWithTheReason) {
  struct Case {
    const char* assignment;
    const char* message;
  };
  // The source is "command line" and no line number follows it. A number must use up the whole
  // text, so 0.1s is refused, and names need both an equals sign and something before it.
  const std::vector<Case> cases{
      {"engine.frame_tme=0.1", "command line: unknown setting 'engine.frame_tme'"},
      {"engine.seed", "command line: 'engine.seed' is not of the form name=value"},
      {"=3", "command line: '=3' is not of the form name=value"},
      {"engine.seed=abc", "command line: 'engine.seed' must be an integer, not 'abc'"},
      {"engine.seed=", "command line: 'engine.seed' must be an integer, not ''"},
      {"engine.frame_time=0.1s", "command line: 'engine.frame_time' must be a number, not '0.1s'"},
      {"engine.frame_time=-1", "command line: 'engine.frame_time' must be at least 0.001 and at most 1, not -1"},
      {"web.max_body_bytes=0", "command line: 'web.max_body_bytes' must be from 1 to 1073741824, not 0"},
      {"online.offline=yes", "command line: 'online.offline' must be a boolean, not 'yes'"},
      {"ads.outcome=watch", "command line: 'ads.outcome' must be one of reward, close, fail, not 'watch'"},
      {"ads.app_key=1C5E9A7D",
       "command line: 'ads.app_key' must be 8 lower-case hexadecimal characters, not '1C5E9A7D'"},
      {"ads.app_key=1c5e9a7", "command line: 'ads.app_key' must be 8 lower-case hexadecimal characters, not '1c5e9a7'"},
      {"ads.video_seconds=-1", "command line: 'ads.video_seconds' must be at least 0 and at most 3600, not -1"},
      {"engine.pacing=slow", "command line: 'engine.pacing' must be one of auto, real_time, fast, not 'slow'"},
  };
  for (const Case& c : cases) {
    Settings s;
    try {
      applyOverride(s, c.assignment);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << c.assignment;
    } catch (const SettingsError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    // A refused override leaves the default seed of 1, also when the seed is what it tried to set.
    EXPECT_EQ(s.engine.seed, 1u);
  }
}

TEST(Settings, TheDocumentationTableHasARowForEverySettingWithItsDefault) {
  const std::string table = settingsMarkdownTable();
  EXPECT_EQ(table.rfind("| Setting | Default | Meaning |\n|---|---|---|\n", 0), 0u) << table;
  // Walks the catalogue itself, so a newly added setting without a description or a row in the
  // table fails here.
  for (const SettingDescriptor& setting : settingCatalogue()) {
    EXPECT_NE(table.find("| `" + setting.name + "` | "), std::string::npos) << setting.name;
    EXPECT_FALSE(setting.doc.empty()) << setting.name;
  }
  EXPECT_NE(table.find("| `engine.seed` | `1` |"), std::string::npos) << table;
  // A text default is shown in quotes, as it would be written in the file, while the number above
  // has none.
  EXPECT_NE(table.find("| `locale.short_date` | `\"M/d/yyyy\"` |"), std::string::npos) << table;
  // A derived default is shown as a pattern, so the table does not depend on the data folder of
  // the machine that prints it.
  EXPECT_NE(table.find("| `storage.prefs_path` | `<data_dir>/prefs.sqlite3` |"), std::string::npos) << table;
}

}  // namespace
}  // namespace vm
