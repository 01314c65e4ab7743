#include "app/velmarsh/Runner.h"

#include <chrono>
#include <iostream>

#include "app/velmarsh/LevelCheckRun.h"
#include "app/velmarsh/ProfileReport.h"
#include "app/velmarsh/Wiring.h"
#include "platform/automation/DriveSession.h"
#include "platform/core/Engine.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/settings/Settings.h"
#include "scenes/SceneCatalog.h"

namespace vm {

namespace {

Settings settingsFor(const ProgramOptions& options) {
  std::vector<std::string> overrides = options.overrides;
  if (options.prefsPath) overrides.push_back("storage.prefs_path=" + *options.prefsPath);
  if (options.seed) overrides.push_back("engine.seed=" + std::to_string(*options.seed));
  if (options.frameTime) overrides.push_back("engine.frame_time=" + std::to_string(*options.frameTime));
  std::optional<std::filesystem::path> file;
  if (options.settingsFile) file = *options.settingsFile;
  Settings settings = loadSettings(file, overrides);
  if (options.frameTime) settings.engine.frameTime = *options.frameTime;  // exact, not via text
  return settings;
}

}  // namespace

int runHeadless(const ProgramOptions& options) {
  Settings settings;
  try {
    settings = settingsFor(options);
  } catch (const SettingsError& ex) {
    std::cerr << "[error] " << ex.what() << '\n';
    return 2;
  }
  if (options.checkLevels) return runLevelCheck(settings.assetsFolder(), std::cout);

  auto log = std::make_shared<StderrLogSink>();
  std::shared_ptr<FileLogSink> fileLog;
  if (!settings.log.file.empty()) fileLog = std::make_shared<FileLogSink>(settings.log.file.string());

  EngineConfig config;
  config.frameTime = settings.engine.frameTime;
  config.fixedStep = settings.engine.fixedStep;
  config.seed = settings.engine.seed;
  config.assetsDir = settings.assetsFolder();
  config.realTime = settings.engine.pacing == "real_time" || (settings.engine.pacing == "auto" && !options.drive);
  config.locale =
      Locale(settings.locale.decimalPoint.empty() ? '.' : settings.locale.decimalPoint[0], settings.locale.shortDate);
  std::vector<std::string> prefsWarnings;
  try {
    config.services.prefs =
        SqlitePrefsStore::open(settings.prefsFile(), [&](const std::string& w) { prefsWarnings.push_back(w); });
  } catch (const std::exception& ex) {
    std::cerr << "[error] " << ex.what() << '\n';
    return 1;
  }
  configureServices(config.services, settings);

  Engine engine(std::move(config));
  engine.log().addSink(log);
  if (fileLog) engine.log().addSink(fileLog);
  for (const auto& w : prefsWarnings) engine.log().warning(w);
  connectServiceWarnings(engine);

  registerGameScenes(engine);
  if (!engine.hasScene(options.scene)) {
    std::cerr << "[error] no scene named '" << options.scene << "'\n";
    return 2;
  }
  engine.loadScene(options.scene);

  engine.setProfiling(options.profile);
  const auto started = std::chrono::steady_clock::now();
  // Standard error, so that the report never mixes with the automation protocol's answers.
  auto finished = [&](int status) {
    if (options.profile)
      writeFrameTimeReport(engine, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                           std::cerr);
    return status;
  };

  if (options.drive) {
    DriveSession session(engine);
    registerGameOps(session);
    runDriveLoop(session, std::cin, std::cout);
    return finished(0);
  }
  if (options.frames) engine.run(*options.frames);
  if (options.seconds) engine.runFor(*options.seconds);
  if (!options.frames && !options.seconds) {
    while (!engine.quitRequested()) engine.tick();
  }
  return finished(0);
}

}  // namespace vm
