#include "app/velmarsh/BrowserLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string>

#include "app/velmarsh/WindowedRunner.h"
#include "app/velmarsh/Wiring.h"
#include "platform/automation/DriveSession.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "render/CanvasLayout.h"
#include "render/FrameStats.h"
#include "render/GameWindow.h"

namespace vm {
namespace {

/// One page runs one game; it lives as long as the page does.
struct BrowserGame {
  BrowserGame(GameWindow& w, Engine& e, bool d) : window(w), engine(e), session(e), driven(d) {}
  GameWindow& window;
  Engine& engine;
  DriveSession session;
  bool driven;
  double lastSeconds = emscripten_get_now() / 1000.0;
  std::string reply;
};

/// The page's script calls into the game through exported C functions, which
/// carry no context: this is the one place they find it.
BrowserGame* pageGame = nullptr;

void paintFrame(void* context) {
  auto& game = *static_cast<BrowserGame*>(context);
  game.window.pumpEvents();
  const double now = emscripten_get_now() / 1000.0;
  const double real = now - game.lastSeconds;
  game.lastSeconds = now;
  if (game.driven) {
    game.window.redraw();
    return;
  }
  game.window.frame(std::clamp(real, 0.0, kLongestFrame));
}

/// Where the active object `name` is drawn, in the page's CSS pixels: [x0, y0, x1, y1].
/// The page's tests touch what the player sees with it.
nlohmann::json screenRect(BrowserGame& game, const nlohmann::json& request) {
  const std::string name = requireString(request, "object");
  const SceneObject* object = game.engine.find(name);
  if (!object) throw DriveError("no active object named '" + name + "'");
  int width = 0, height = 0;
  emscripten_get_canvas_element_size("#canvas", &width, &height);
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const CanvasLayout layout(width, height);
  const auto* rect = object->getComponent<RectTransform>();
  const ScreenRect drawn = rect ? layout.rectOf(*rect) : layout.fillOf(*object);
  const double toCss = width > 0 ? cssWidth / width : 1;
  return {{"rect", {drawn.x0 * toCss, drawn.y0 * toCss, drawn.x1 * toCss, drawn.y1 * toCss}}};
}

}  // namespace

void playInBrowser(GameWindow& window, Engine& engine, bool driven) {
  pageGame = new BrowserGame(window, engine, driven);
  BrowserGame* game = pageGame;
  registerGameOps(game->session);
  game->session.addOp("rect", [game](const nlohmann::json& request) { return screenRect(*game, request); });
  // The time to run and draw the frames so far, as the desktop game's --fps-report prints it.
  game->session.addOp("frame_stats", [game](const nlohmann::json&) {
    return nlohmann::json{{"report", game->window.stats().report()}};
  });
  game->session.setFrameRunner([game] {
    game->window.pumpEvents();
    game->window.frame(game->engine.frameTime());
  });
  // Frames follow the page's painting (requestAnimationFrame) once main has returned. The call
  // returns: simulating an endless loop would unwind through the C++ frames and end the game.
  emscripten_set_main_loop_arg(paintFrame, game, 0, 0);
}

bool pageCanTilt() {
  // clang-format off
  return EM_ASM_INT({
    return navigator.maxTouchPoints > 0 && typeof DeviceOrientationEvent !== 'undefined' ? 1 : 0;
  }) != 0;
  // clang-format on
}

}  // namespace vm

/// The device's roll in degrees (right side down positive); the page's script reports each change.
extern "C" EMSCRIPTEN_KEEPALIVE void velmarsh_tilt(float degrees) {
  if (vm::pageGame) vm::pageGame->window.deviceTilted(degrees);
}

/// Answers one automation request line with one reply line; the page's script calls it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmarsh_drive(const char* line) {
  if (!vm::pageGame) return R"({"ok":false,"error":"the game has not started yet"})";
  vm::pageGame->reply = vm::pageGame->session.handleLine(line);
  return vm::pageGame->reply.c_str();
}
