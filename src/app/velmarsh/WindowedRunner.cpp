#include "app/velmarsh/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/velmarsh/BrowserLoop.h"
#include "app/velmarsh/Runner.h"
#include "app/velmarsh/WindowedDrive.h"
#include "platform/core/Engine.h"
#include "platform/services/RewardedVideoSimulator.h"
#include "platform/services/Services.h"
#include "platform/settings/Settings.h"
#include "platform/text/TextCatalogue.h"
#include "render/FrameStats.h"
#include "render/GameWindow.h"

namespace vm {

namespace {

/// Shows the embedded rewarded-video simulator's video in the window; its close
/// button ends the video at once without a reward, as closing a real one early does.
void connectVideoPanel(GameWindow& window, Engine& engine) {
  auto* video = dynamic_cast<RewardedVideoSimulator*>(engine.services().ads.get());
  if (!video) return;
  window.connectVideo(
      [video] {
        const RewardedVideoView view = video->view();
        return VideoState{view.showing, view.secondsLeft};
      },
      [video] { video->closeEarly(); });
}

/// Plays until the window closes, the game quits or the options' frame, second or screenshot limit is reached.
int playInWindow(GameWindow& window, Engine& engine, const ProgramOptions& options) {
  using Clock = std::chrono::steady_clock;
  // A screenshot is of a given moment of play: its frames run at the fixed frame time, unpaced.
  const bool fixedTime = options.screenshot.has_value();
  // Frames are paced to the display's rate, in case its vsync does not hold them back (a virtual display).
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / window.window().refreshRate()));
  auto last = Clock::now();
  auto deadline = last;
  std::uint64_t frames = 0;
  while (window.pumpEvents() && !engine.quitRequested()) {
    const auto now = Clock::now();
    const double real = std::chrono::duration<double>(now - last).count();
    last = now;
    window.frame(fixedTime ? engine.frameTime() : std::clamp(real, 0.0, kLongestFrame));
    ++frames;
    if (options.screenshot && frames >= options.afterFrames) {
      std::string error;
      if (!window.screenshot(*options.screenshot, error)) {
        std::cerr << "[error] " << error << '\n';
        return 1;
      }
      return 0;
    }
    if (options.frames && frames >= *options.frames) break;
    if (options.seconds && engine.time().unscaledTime() >= *options.seconds) break;
    if (fixedTime) continue;
    deadline += period;
    const auto after = Clock::now();
    if (deadline > after) {
      window.present();  // ahead of time: the frame goes on the screen now rather than after the wait
      std::this_thread::sleep_until(deadline);
    } else {
      deadline = after;  // behind: start afresh rather than rush to catch up
    }
  }
  return 0;
}

}  // namespace

int runWindowed(const ProgramOptions& options) {
  if (!Window::displayAvailable()) {
    std::cerr << "[error] no display to open the game's window on (neither $DISPLAY nor $WAYLAND_DISPLAY is set); "
                 "run with --headless\n";
    return 2;
  }
  return runGame(options, [&](Engine& engine, const Settings& settings) {
    DesktopOptions desktop;
    // Automation and screenshots show the game itself, not a question to the player.
    desktop.firstRunPrompt = !options.drive && !options.screenshot;
    desktop.window.width = static_cast<int>(settings.render.windowWidth);
    desktop.window.height = static_cast<int>(settings.render.windowHeight);
    desktop.render.quality = renderQualityNamed(settings.render.quality);
    desktop.render.scale = static_cast<float>(settings.render.scale);
    desktop.ui = settings.ui;
#ifdef __EMSCRIPTEN__
    desktop.deviceCanTilt = pageCanTilt();
#endif
    std::unique_ptr<GameWindow> window;
    try {
      window = std::make_unique<GameWindow>(engine, desktop, settings.controls);
    } catch (const WindowError& ex) {
      std::cerr << "[error] " << ex.what() << "; run with --headless\n";
      return 2;
    } catch (const TextCatalogueError& ex) {
      std::cerr << "[error] the screens' words cannot be read: " << ex.what() << "\n";
      return 2;
    }
    connectVideoPanel(*window, engine);
#ifdef __EMSCRIPTEN__
    // The page paints the frames from now on; its window lives as long as the page.
    playInBrowser(*window.release(), engine, options.drive);
    return 0;
#endif
    const int status = options.drive ? driveInWindow(*window, engine) : playInWindow(*window, engine, options);
    window->present();  // the last frame, shown and timed
    // With the automation protocol on standard output, the report goes beside the debug log.
    if (options.fpsReport) (options.drive ? std::cerr : std::cout) << "[fps] " << window->stats().report() << std::endl;
    return status;
  });
}

}  // namespace vm
