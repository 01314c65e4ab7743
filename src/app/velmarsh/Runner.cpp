#include "app/velmarsh/Runner.h"

#include <iostream>

#include "app/velmarsh/Autoplay.h"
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

  auto log = std::make_shared<StderrLogSink>();
  std::shared_ptr<FileLogSink> fileLog;
  if (!settings.log.file.empty()) fileLog = std::make_shared<FileLogSink>(settings.log.file.string());

  EngineConfig config;
  config.frameTime = settings.engine.frameTime;
  config.fixedStep = settings.engine.fixedStep;
  config.seed = settings.engine.seed;
  config.locale =
      Locale(settings.locale.decimalPoint.empty() ? '.' : settings.locale.decimalPoint[0], settings.locale.shortDate);
  std::vector<std::string> prefsWarnings;
  // The built-in driver's runs start from a fresh saved state, in memory, so that they repeat
  // exactly and leave the player's progress alone; --prefs names a file to play on instead.
  const bool freshState = (options.autoplay || options.campaign) && !options.prefsPath;
  try {
    if (!freshState)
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
  if (options.autoplay) return runAutoplay(engine, options);
  if (options.campaign) return runCampaign(engine, options);
  if (!engine.hasScene(options.scene)) {
    std::cerr << "[error] no scene named '" << options.scene << "'\n";
    return 2;
  }
  engine.loadScene(options.scene);

  if (options.drive) {
    DriveSession session(engine);
    registerGameOps(session);
    runDriveLoop(session, std::cin, std::cout);
    return 0;
  }
  if (options.frames) engine.run(*options.frames);
  if (options.seconds) engine.runFor(*options.seconds);
  if (!options.frames && !options.seconds) {
    while (!engine.quitRequested()) engine.tick();
  }
  return 0;
}

}  // namespace vm
