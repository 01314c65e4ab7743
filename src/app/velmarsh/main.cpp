// velmarsh: the game, in a window. Headless, it runs the same scenes and
// frame loop without a window, for tests, bots and automation.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "app/velmarsh/ProgramOptions.h"
#include "app/velmarsh/Runner.h"
#include "app/velmarsh/WindowedRunner.h"
#include "platform/settings/Settings.h"
#include "state/LevelTable.h"

namespace {

/// A finite number in lo..hi (above lo when `aboveLow`), named `what` in the refusal.
CLI::Validator numberIn(const std::string& what, double lo, bool aboveLow, double hi) {
  // Built once and used twice, in the refusal and in the validator's description.
  const std::string range = (aboveLow ? "more than " : "from ") + CLI::detail::to_string(lo) +
                            (aboveLow ? " and at most " : " to ") + CLI::detail::to_string(hi);
  // The captures are copies because the validator is called during parsing, after this function
  // has returned. An empty result accepts the text; anything else is the refusal shown.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        double value = 0;
        std::size_t used = 0;
        try {
          value = std::stod(text, &used);
        } catch (const std::exception&) {
          // For "abc" stod throws, and 0 characters used against a length of 3 makes the test
          // below refuse it.
          used = 0;
        }
        const bool inRange = aboveLow ? value > lo : value >= lo;
        // The number must take up the whole text: "5s" uses 1 character of 2 and is refused. The
        // range test is negated as a whole so that NaN, which fails every comparison, is refused
        // too.
        if (used != text.size() || !(inRange && value <= hi)) return "must be " + what + " " + range + ", not " + text;
        return {};
      },
      what + " " + range);
}

/// A whole number from 0 to `hi`, named `what` in the refusal.
CLI::Validator wholeUpTo(const std::string& what, std::uint64_t hi) {
  const std::string range = "from 0 to " + std::to_string(hi);
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        std::uint64_t value = 0;
        // from_chars takes no sign or leading space for an unsigned value and reports overflow, so
        // "-1" or a number past 64 bits is an error and does not wrap round.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value > hi)
          return "must be " + what + " " + range + ", not " + text;
        return {};
      },
      what + " " + range);
}

}  // namespace

// Each option writes straight into a field of the options, so the defaults are the struct's own.
// Validators refuse single values, excludes and needs refuse combinations during the parse, and
// the rules that depend on a missing --headless are tested afterwards. Refused arguments end with
// status 2.
int main(int argc, char** argv) {
  vm::ProgramOptions options;
  CLI::App app{"Velmarsh, a car-parking game"};
  app.add_flag("--headless", options.headless, "Run without a window");
  // Unset differs from 0: with neither this nor --seconds, the game plays until it quits, while 0
  // asks for no frames.
  app.add_option("--frames", options.frames, "Stop after N frames")
      ->check(wholeUpTo("a whole number of frames", UINT64_MAX));
  app.add_option("--seconds", options.seconds, "Stop after S seconds of unscaled time")
      ->check(numberIn("a number of seconds", 0, false, vm::kMaxRunSeconds));
  app.add_option("--scene", options.scene, "Scene to start in")->capture_default_str();
  // The last --prefs wins, so that a wrapper script's own store can be overridden.
  app.add_option("--prefs", options.prefsPath, "Saved-state file (overrides storage.prefs_path)")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.add_option("--settings", options.settingsFile, "Settings file (TOML)")->check(CLI::ExistingFile);
  app.add_option("--set", options.overrides, "Override one setting: NAME=VALUE (repeatable)");
  // The field is unsigned, but the limit is the signed maximum; keep it equal to the range of the
  // reset op, whose seed goes into the same field.
  app.add_option("--seed", options.seed, "Random seed (overrides engine.seed)")
      ->check(wholeUpTo("a whole number", INT64_MAX));
  app.add_option("--frame-time", options.frameTime, "Headless frame time in seconds (overrides engine.frame_time)")
      ->check(numberIn("a frame time in seconds", vm::kMinFrameTime, false, 1));
  app.add_flag("--drive", options.drive, "Answer the automation protocol on standard input and output");
  // A windowed --drive run does not read this option; its pictures come from the screenshot op.
  app.add_option("--screenshot", options.screenshot, "Windowed: write a PNG of the window and exit")
      ->excludes("--drive");
  // The frame is counted before the comparison, so 1 takes the picture after the first frame.
  app.add_option("--after-frames", options.afterFrames, "Windowed: frames to run before the screenshot")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_flag("--fps-report", options.fpsReport, "Windowed: print frame-time percentiles on exit");
  app.add_flag("--profile", options.profile, "Print the per-class frame-time report on standard error on exit");
  app.add_flag("--verbose", options.verbose, "Show the debug lines (the built-in driver's) on standard error too");
  auto* autoplay = app.add_flag("--autoplay", options.autoplay, "Let the built-in driver play one level");
  auto* campaign = app.add_flag("--campaign", options.campaign, "Let the built-in driver play all thirty levels");
  // Given both, runGame would play the single level and never reach the campaign.
  autoplay->excludes(campaign);
  app.add_option("--mode", options.mode, "Mode of the autoplayed level")->check(CLI::Range(1, vm::kModes));
  app.add_option("--submode", options.subMode, "Sub-mode of the autoplayed level")->check(CLI::Range(1, vm::kSubModes));
  app.add_option("--level", options.level, "Level of the autoplayed level")->check(CLI::Range(1, vm::kLevelsPerMode));
  // The lower bound is exclusive here, so 0 is refused, whereas --seconds accepts it.
  app.add_option("--time-limit", options.timeLimit, "Level seconds before an autoplayed level times out")
      ->check(numberIn("a number of level seconds", 0, true, vm::kMaxRunSeconds))
      ->capture_default_str();
  app.add_option("--record-drive", options.recordDrive,
                 "Autoplay: write the driver's run to a file as automation requests that replay it")
      ->needs(autoplay);
  CLI::Option* checkLevels = app.add_flag("--check-levels", options.checkLevels,
                                          "Check every level file against the world, print a line per level");
  // The path is read only on the level-check branch of runGame.
  app.add_option("--json", options.levelsJson, "With --check-levels: also write every level's line to this file")
      ->needs(checkLevels);
  // CallForHelp is itself a ParseError, so its handler must stay first, or --help would end with
  // status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    // The library's own statuses (105, 109, ...) would break the documented 2.
    app.exit(error);
    return 2;
  }

  // runGame hands these runs to the built-in driver before it calls play, so no window would open
  // for them.
  if (!options.headless && (options.autoplay || options.campaign)) {
    std::cerr << "[error] --autoplay and --campaign run headless; add --headless\n";
    return 2;
  }
  // The headless path reads neither option, so without this test they would be ignored silently.
  if (options.headless && (options.screenshot || options.fpsReport)) {
    std::cerr << "[error] --screenshot and --fps-report need the window; leave out --headless\n";
    return 2;
  }
  // Both runners go through runGame, which also handles --check-levels; the headless one may call
  // it again, once for each reset.
  if (options.headless) return vm::runHeadless(options);
  return vm::runWindowed(options);
}
