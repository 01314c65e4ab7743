// velmarsh: the game, in a window. Headless, it runs the same scenes and
// frame loop without a window, for tests, bots and automation.
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>

#include "app/velmarsh/ProgramOptions.h"
#include "app/velmarsh/Runner.h"
#include "app/velmarsh/WindowedRunner.h"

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
  app.add_option("--screenshot", options.screenshot, "Windowed: write a PNG of the window and exit")
      ->excludes("--drive");
  app.add_option("--after-frames", options.afterFrames, "Windowed: frames to run before the screenshot")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_flag("--fps-report", options.fpsReport, "Windowed: print frame-time percentiles on exit");
  CLI11_PARSE(app, argc, argv);

  if (options.headless && (options.screenshot || options.fpsReport)) {
    std::cerr << "[error] --screenshot and --fps-report need the window; leave out --headless\n";
    return 2;
  }
  if (options.headless) return vm::runHeadless(options);
  return vm::runWindowed(options);
}
