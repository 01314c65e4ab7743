#include "app/velmarsh/Runner.h"

#include <chrono>
#include <iostream>

#include "app/velmarsh/Autoplay.h"
#include "app/velmarsh/LevelCheckRun.h"
#include "app/velmarsh/ProfileReport.h"
#include "app/velmarsh/ResetOp.h"
#include "app/velmarsh/Wiring.h"
#include "platform/automation/DriveSession.h"
#include "platform/core/FloatChars.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/program/Program.h"
#include "platform/services/CrashReportWriter.h"
#include "platform/settings/Settings.h"
#include "scenes/SceneCatalog.h"
#include "state/Loading.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace {

std::string roundTripText(double value) {
  char text[32];
  const auto end = floatToChars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

Settings settingsFor(const ProgramOptions& options) {
  std::vector<std::string> overrides = options.overrides;
  if (options.prefsPath) overrides.push_back("storage.prefs_path=" + *options.prefsPath);
  if (options.seed) overrides.push_back("engine.seed=" + std::to_string(*options.seed));
  // Shortest round-trip text, so that the settings check sees the value given, not a rounded one.
  if (options.frameTime) overrides.push_back("engine.frame_time=" + roundTripText(*options.frameTime));
  std::optional<std::filesystem::path> file;
  if (options.settingsFile) file = *options.settingsFile;
  Settings settings = loadSettings(file, overrides);
  if (options.frameTime) settings.engine.frameTime = *options.frameTime;  // exact, not via text
  return settings;
}

/// The headless game: the automation protocol, a number of frames or seconds, or until it quits.
/// A drive session's `reset` sets `restartSeed`.
int playHeadless(Engine& engine, const ProgramOptions& options, std::optional<std::uint64_t>& restartSeed) {
  if (options.drive) {
    DriveSession session(engine);
    registerGameOps(session);
    registerResetOp(session, restartSeed);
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

/// Started straight at the loading screen or the play scene on a fresh saved state,
/// the game has no level chosen yet: it plays the first one, as the menu would pick it.
void chooseFirstLevelIfNoneChosen(Engine& engine, const std::string& scene) {
  if (scene != "Loading" && scene != "PlayArea") return;
  PrefsStore& prefs = engine.prefs();
  if (prefs.getInt(prefs_keys::kMode) != 0 || prefs.getInt(prefs_keys::kLevel) != 0) return;
  engine.log().log("no level chosen yet: playing mode 1, sub-mode 1, level 1");
  chooseLevel(prefs, 1, 1, 1);
}

}  // namespace

int runGame(const ProgramOptions& options, const std::function<int(Engine&, const Settings&)>& play) {
  Settings settings;
  try {
    settings = settingsFor(options);
  } catch (const SettingsError& ex) {
    std::cerr << "[error] " << ex.what() << '\n';
    return 2;
  }
  if (options.checkLevels) return runLevelCheck(settings.assetsFolder(), std::cout, options.levelsJson);
  // Before anything else runs, so that a crash in any scene, or before the first frame,
  // leaves its report; the analytics start-up later only reports the earlier ones.
  const bool crashReports = CrashReportWriter::install(settings.storage.dataDir, VELMARSH_VERSION);

  auto log = std::make_shared<StderrLogSink>(options.verbose);
  std::shared_ptr<FileLogSink> fileLog;
  if (!settings.log.file.empty()) fileLog = std::make_shared<FileLogSink>(settings.log.file.string());

  EngineConfig config;
  config.frameTime = settings.engine.frameTime;
  config.fixedStep = settings.engine.fixedStep;
  config.seed = settings.engine.seed;
  config.assetsDir = settings.assetsFolder();
  // Left to itself (auto), the window paces its own frames to the display and the built-in
  // driver's runs go as fast as they can; real_time keeps every run, windowed or headless, to
  // the wall clock (the window's --drive steps fixed frames, which the display does not pace).
  const bool paced = options.drive || options.autoplay || options.campaign;
  config.realTime =
      settings.engine.pacing == "real_time" || (settings.engine.pacing == "auto" && options.headless && !paced);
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

  auto game = std::make_unique<Program>(std::move(config));
  Engine& engine = *game;
  engine.log().addSink(log);
  if (fileLog) engine.log().addSink(fileLog);
  for (const auto& w : prefsWarnings) engine.log().warning(w);
  if (!crashReports) engine.log().warning("crash reports cannot be written into " + settings.storage.dataDir.string());
  connectServiceWarnings(engine);

  registerGameScenes(engine);
  if (options.autoplay) return runAutoplay(engine, options);
  if (options.campaign) {
#ifdef __EMSCRIPTEN__
    std::cerr << "[error] --campaign serves its own online content, which a page cannot; run the native game\n";
    return 2;
#else
    return runCampaign(engine, options);
#endif
  }
  if (!engine.hasScene(options.scene)) {
    std::cerr << "[error] no scene named '" << options.scene << "'\n";
    return 2;
  }
  chooseFirstLevelIfNoneChosen(engine, options.scene);
  engine.loadScene(options.scene);

  engine.setProfiling(options.profile);
  const auto started = std::chrono::steady_clock::now();
  const int status = play(engine, settings);
  // Standard error, so that the report never mixes with the automation protocol's answers.
  if (options.profile)
    writeFrameTimeReport(engine, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                         std::cerr);
#ifdef __EMSCRIPTEN__
  // In a page the frame loop goes on after main returns: the game lives as long as the page.
  (void)game.release();
#endif
  return status;
}

int runHeadless(const ProgramOptions& options) {
  ProgramOptions run = options;
  for (;;) {
    std::optional<std::uint64_t> restartSeed;
    const int status =
        runGame(run, [&](Engine& engine, const Settings&) { return playHeadless(engine, run, restartSeed); });
    if (!restartSeed) return status;
    // A fresh engine, as a process started with --seed S would make it; the session reads on.
    run.seed = *restartSeed;
  }
}

}  // namespace vm
