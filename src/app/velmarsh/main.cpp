// velmarsh: the game. Headless, it runs the same scenes and frame loop
// without a window, for tests, bots and automation.
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>

#include "app/velmarsh/ProgramOptions.h"
#include "app/velmarsh/Runner.h"

int main(int argc, char** argv) {
  vm::ProgramOptions options;
  CLI::App app{"Velmarsh, a car-parking game"};
  app.add_flag("--headless", options.headless, "Run without a window");
  app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", options.seconds, "Stop after S seconds of unscaled time")->check(CLI::NonNegativeNumber);
  app.add_option("--scene", options.scene, "Scene to start in")->capture_default_str();
  app.add_option("--prefs", options.prefsPath, "Saved-state file (overrides storage.prefs_path)");
  app.add_option("--settings", options.settingsFile, "Settings file (TOML)")->check(CLI::ExistingFile);
  app.add_option("--set", options.overrides, "Override one setting: NAME=VALUE (repeatable)");
  app.add_option("--seed", options.seed, "Random seed (overrides engine.seed)");
  app.add_option("--frame-time", options.frameTime, "Headless frame time in seconds (overrides engine.frame_time)")
      ->check(CLI::PositiveNumber);
  app.add_flag("--drive", options.drive, "Answer the automation protocol on standard input and output");
  auto* autoplay = app.add_flag("--autoplay", options.autoplay, "Let the built-in driver play one level");
  auto* campaign = app.add_flag("--campaign", options.campaign, "Let the built-in driver play all thirty levels");
  autoplay->excludes(campaign);
  app.add_option("--mode", options.mode, "Mode of the autoplayed level")->check(CLI::Range(1, 3));
  app.add_option("--submode", options.subMode, "Sub-mode of the autoplayed level")->check(CLI::Range(1, 5));
  app.add_option("--level", options.level, "Level of the autoplayed level")->check(CLI::Range(1, 10));
  app.add_option("--time-limit", options.timeLimit, "Level seconds before an autoplayed level times out")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  if (!options.headless) {
    std::cerr << "velmarsh: the windowed game is not built yet; run it with --headless\n";
    return 2;
  }
  return vm::runHeadless(options);
}
