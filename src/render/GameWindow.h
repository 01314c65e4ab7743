#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/settings/Settings.h"
#include "render/RenderQuality.h"
#include "render/VideoPanel.h"
#include "render/Window.h"

struct SDL_TouchFingerEvent;

namespace vm {

class CanvasLayout;
class Engine;
class FrameStats;
struct ControlsSettings;

/// How the desktop game runs in its window.
struct DesktopOptions {
  WindowSettings window;
  /// Ask the player to pick a steering control the first time the game runs.
  bool firstRunPrompt = true;
  RenderOptions render;
  /// The screens' language and text size.
  UiSettings ui;
  /// The device can report its roll (a phone or a tablet): the "Tilt" steering is worded for leaning it.
  bool deviceCanTilt = false;
};

/// The desktop game around one engine: the window, the world and UI drawn
/// every frame from the scene's state, the player's keyboard, pointer and
/// gamepads, and the sound. Game state changes only through the engine's input
/// and the operations that buttons are bound to.
class GameWindow {
 public:
  GameWindow(Engine& engine, const DesktopOptions& options, const ControlsSettings& controls);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// Handles the window's events: the player's input reaches the game, F11 toggles full screen.
  /// False once the player closed the window.
  bool pumpEvents();
  /// Runs one game frame of `seconds` and draws it. The frame is shown at the start of the next one's drawing
  /// (or by `present`), so that the renderer draws it while the next frame runs on the CPU.
  void frame(double seconds);
  /// Shows the frame `frame` drew if it is not on the screen yet (before the loop waits, or at the end).
  void present();
  /// Draws the current state again and shows it, without running the game (between automation requests).
  void redraw();
  /// Draws the current state and writes it as a PNG; false with `error` set when it cannot be written.
  bool screenshot(const std::filesystem::path& file, std::string& error);

  /// Shows the advertising service's rewarded video as a full-screen panel: `state` says whether one shows and
  /// how long it still runs, `close` ends it early (the player's close button).
  void connectVideo(VideoPanel::StateSource state, VideoPanel::Closer close);
  /// The device's roll in degrees (right side down positive), for the "Tilt" steering.
  void deviceTilted(float degrees);

  /// Times of the frames run so far, for the frame report: whole frames with their presentation (`FrameClock`).
  const FrameStats& stats() const;
  Window& window();

 private:
  struct Parts;
  /// What to draw: the world's geometry and the screens' draw lists, built on the CPU.
  void prepare();
  /// Sends what `prepare` built to OpenGL: the world, then the screens over it.
  void submit();
  void draw();
  /// One finger's event: fingers press, drag and lift like the mouse, several at once.
  void touched(const SDL_TouchFingerEvent& finger, const CanvasLayout& layout, bool promptHasPointer);

  Engine& engine_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace vm
