#include "render/GameWindow.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/settings/Settings.h"
#include "platform/text/TextCatalogue.h"
#include "render/CameraPicker.h"
#include "render/CanvasLayout.h"
#include "render/DesktopInput.h"
#include "render/Effects.h"
#include "render/FrameClock.h"
#include "render/GlApi.h"
#include "render/OnScreenSteering.h"
#include "render/PointerRouter.h"
#include "render/SceneGeometry.h"
#include "render/SkidMarks.h"
#include "render/Sky.h"
#include "render/SoundOutput.h"
#include "render/SteeringPrompt.h"
#include "render/TextureCache.h"
#include "render/UiFonts.h"
#include "render/UiPainter.h"
#include "render/WorldMesh.h"
#include "render/WorldRenderer.h"

namespace vm {

namespace {

/// Drawable pixels per window point: 1, or more on a high-density screen.
float pixelRatio(const Window& window) {
  int pointsW = 1, pointsH = 1;
  SDL_GetWindowSize(window.sdl(), &pointsW, &pointsH);
  return pointsW > 0 ? static_cast<float>(window.width()) / pointsW : 1;
}

KeyBindings bindingsFor(Engine& engine, const ControlsSettings& controls) {
  std::vector<std::string> warnings;
  KeyBindings bindings = KeyBindings::fromSettings(controls, warnings);
  for (const std::string& w : warnings) engine.log().warning(w);
  return bindings;
}

}  // namespace

/// ImGui's context with its SDL and OpenGL back ends, for the life of the window.
struct ImGuiSession {
  ImGuiSession(SDL_Window* window, void* context) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(window, context);
    ImGui_ImplOpenGL3_Init(kImGuiGlslVersion);
  }
  ~ImGuiSession() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  ImGuiSession(const ImGuiSession&) = delete;
  ImGuiSession& operator=(const ImGuiSession&) = delete;
};

struct GameWindow::Parts {
  Parts(Engine& engine, const DesktopOptions& options, const ControlsSettings& controls)
      : window(options.window),
        imgui(window.sdl(), window.glContext()),
        fonts(*ImGui::GetIO().Fonts),
        words(TextCatalogue::load(engine.assetsDir() / "text", chosenLanguage(options.ui.language))),
        world(options.render),
        effects(QualityPlan::of(options.render.quality).particles),
        ui(fonts, words, textures, static_cast<float>(options.ui.textScale)),
        input(bindingsFor(engine, controls), static_cast<float>(controls.steeringSensitivity)),
        sound(engine),
        prompt(options.firstRunPrompt) {
    steering.setDeviceCanTilt(options.deviceCanTilt);
  }

  Window window;
  ImGuiSession imgui;
  UiFonts fonts;
  TextCatalogue words;
  WorldRenderer world;
  WorldMesh mesh;
  /// What the still layer of `mesh` was built from.
  std::uint64_t stillSignature = 0;
  bool stillBuilt = false;
  SkidMarks skids;
  Effects effects;
  CameraPicker cameras;
  TextureCache textures;
  UiPainter ui;
  OnScreenSteering steering;
  PointerRouter pointer;
  DesktopInput input;
  SoundOutput sound;
  SteeringPrompt prompt;
  VideoPanel video;
  FrameClock clock;
  /// The view and drawable size the world is drawn with, from `prepare` to `submit`.
  WorldView view;
  int drawnWidth = 0;
  int drawnHeight = 0;
  float pointerX = -1;
  float pointerY = -1;
};

GameWindow::GameWindow(Engine& engine, const DesktopOptions& options, const ControlsSettings& controls)
    : engine_(engine), parts_(std::make_unique<Parts>(engine, options, controls)) {}

GameWindow::~GameWindow() = default;

void GameWindow::connectVideo(VideoPanel::StateSource state, VideoPanel::Closer close) {
  parts_->video.connect(std::move(state), std::move(close));
}

const FrameStats& GameWindow::stats() const { return parts_->clock.stats(); }
Window& GameWindow::window() { return parts_->window; }

bool GameWindow::pumpEvents() {
  Parts& p = *parts_;
  bool open = true;
  SDL_Event event;
  // Mouse events come in window points; drawing is in drawable pixels (they differ on high-density screens).
  const float toPixels = pixelRatio(p.window);
  const CanvasLayout layout(p.window.width(), p.window.height(), toPixels);
  while (SDL_PollEvent(&event)) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const bool promptHasPointer = p.prompt.showing() && ImGui::GetIO().WantCaptureMouse;
    switch (event.type) {
      case SDL_QUIT:
        open = false;
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
          p.window.toggleFullScreen();
          break;
        }
        p.input.handleEvent(event, engine_);
        break;
      // A touch screen's fingers come as their own events; SDL's mouse copies of them are left out.
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        touched(event.tfinger, layout, promptHasPointer);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID) break;
        if (event.button.button != SDL_BUTTON_LEFT || promptHasPointer) break;
        if (!p.video.pointerDown(layout, event.button.x * toPixels, event.button.y * toPixels))
          p.pointer.down(engine_, p.ui, p.steering, layout, event.button.x * toPixels, event.button.y * toPixels);
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
          p.pointer.up(engine_, p.steering, event.button.x * toPixels, event.button.y * toPixels);
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        p.pointerX = event.motion.x * toPixels;
        p.pointerY = event.motion.y * toPixels;
        p.pointer.moved(engine_, p.steering, layout, p.pointerX, p.pointerY, p.window.width());
        break;
      default:
        p.input.handleEvent(event, engine_);
        break;
    }
  }
  return open;
}

void GameWindow::touched(const SDL_TouchFingerEvent& finger, const CanvasLayout& layout, bool promptHasPointer) {
  Parts& p = *parts_;
  // Fingers are placed as fractions of the window.
  const float x = finger.x * static_cast<float>(p.window.width());
  const float y = finger.y * static_cast<float>(p.window.height());
  const PointerId id = finger.fingerId;
  if (finger.type == SDL_FINGERDOWN) {
    if (promptHasPointer) return;
    if (!p.video.pointerDown(layout, x, y)) p.pointer.down(engine_, p.ui, p.steering, layout, x, y, id);
  } else if (finger.type == SDL_FINGERMOTION) {
    p.pointer.moved(engine_, p.steering, layout, x, y, p.window.width(), id);
  } else {
    p.pointer.up(engine_, p.steering, x, y, id);
  }
}

namespace {

/// The screens are laid out and drawn in drawable pixels. SDL gives ImGui the window in points, which
/// are fewer on a high-density screen (a phone's page, twice or three times fewer): ImGui is told the
/// drawable size and the pointer in pixels, or it would draw everything that many times too large.
void inDrawablePixels(ImGuiIO& io, int width, int height) {
  const ImVec2 perPoint = io.DisplayFramebufferScale;
  io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
  io.DisplayFramebufferScale = {1, 1};
  if (ImGui::IsMousePosValid(&io.MousePos)) io.MousePos = {io.MousePos.x * perPoint.x, io.MousePos.y * perPoint.y};
}

}  // namespace

void GameWindow::deviceTilted(float degrees) { parts_->steering.deviceTilted(degrees); }

void GameWindow::prepare() {
  Parts& p = *parts_;
  const int w = p.window.width(), h = p.window.height();
  p.cameras.update(engine_);
  // The still car park is built again only when what it is drawn from changes; what moves, every frame.
  const std::uint64_t still = SceneGeometry::stillSignature(engine_);
  const bool rebuild = !p.stillBuilt || still != p.stillSignature;
  if (rebuild)
    p.mesh.clear();
  else
    p.mesh.clearMoving();
  SceneGeometry::collect(engine_, p.mesh, p.cameras.ridingIn(), !p.world.plan().shadowMap,
                         rebuild ? SceneGeometry::Layers::All : SceneGeometry::Layers::MovingOnly);
  if (rebuild) Sky::addSkyline(p.mesh);
  p.stillBuilt = true;
  p.stillSignature = still;
  p.skids.addTo(p.mesh);
  p.effects.addTo(p.mesh);
  p.view = p.cameras.view(engine_, h > 0 ? static_cast<float>(w) / h : 1);
  Sky::addTo(p.mesh, p.view.eye, WorldRenderer::toSun());
  p.drawnWidth = w;
  p.drawnHeight = h;

  CanvasLayout layout(w, h, pixelRatio(p.window));
  layout.reserve(p.steering.footprint(layout));
  ImGui_ImplOpenGL3_NewFrame();  // creates the first atlas's texture, so a new size is built after it
  if (p.fonts.fitTo(layout.scale() * p.ui.textScale())) {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
  ImGui_ImplSDL2_NewFrame();
  inDrawablePixels(ImGui::GetIO(), w, h);
  ImGui::NewFrame();
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  p.steering.setStyle(p.prompt.style(engine_));
  p.ui.paint(engine_, list, layout, p.pointerX, p.pointerY, [&] {
    const bool driving = std::any_of(p.ui.targets().begin(), p.ui.targets().end(),
                                     [](const PointerTarget& t) { return t.kind == PointerTarget::Kind::Pedal; });
    // Under an alert (the pause panel, the crash notice) the car is not steered: the controls step aside.
    p.steering.setShown(driving && !p.ui.alertShown());
    p.steering.paint(p.ui, list, layout);
  });
  p.video.paint(p.ui, list, layout);
  p.prompt.show(engine_, p.ui, layout);
  ImGui::Render();
}

void GameWindow::submit() {
  Parts& p = *parts_;
  p.world.draw(p.mesh, p.view, p.drawnWidth, p.drawnHeight);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  p.textures.collect();
}

void GameWindow::draw() {
  prepare();
  submit();
}

void GameWindow::frame(double seconds) {
  Parts& p = *parts_;
  p.clock.begun(FrameClock::Clock::now());
  p.input.update(engine_, p.steering.steer());
  engine_.tick(seconds);
  p.skids.update(engine_);
  p.effects.update(engine_, p.skids);
  p.sound.update();
  prepare();
  // The frame before goes on the screen only now: the renderer drew it while this one ran on the CPU.
  present();
  submit();
  p.window.flush();
  p.clock.drawn();
#ifdef __EMSCRIPTEN__
  // The page shows the canvas when the frame's callback returns, whatever is left pending.
  present();
#endif
}

void GameWindow::present() {
  Parts& p = *parts_;
  if (!p.clock.pending()) return;
  p.window.swap();
  p.clock.shown(FrameClock::Clock::now());
}

void GameWindow::redraw() {
  present();
  parts_->input.update(engine_, parts_->steering.steer());
  parts_->sound.update();
  draw();
  parts_->window.swap();
}

bool GameWindow::screenshot(const std::filesystem::path& file, std::string& error) {
  present();
  draw();
  const bool written = parts_->window.writeScreenshot(file, error);
  parts_->window.swap();
  return written;
}

}  // namespace vm
