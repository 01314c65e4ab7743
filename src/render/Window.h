#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace vm {

/// How the window opens.
struct WindowSettings {
  std::string title = "Velmarsh";
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  bool vsync = true;
};

/// A window could not be opened (no display, no OpenGL 3.3).
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The game's window with its OpenGL 3.3 core context: size in pixels,
/// full screen on and off, buffer swaps and pictures of what it shows.
class Window {
 public:
  /// Opens the window; throws WindowError when that is impossible.
  explicit Window(const WindowSettings& settings);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  void* glContext() const { return context_; }
  /// The drawable size in pixels (it follows resizes and full screen).
  int width() const;
  int height() const;
  /// The refresh rate of the display the window is on, in frames per second (60 when the display does not say).
  int refreshRate() const;
  void toggleFullScreen();
  bool fullScreen() const { return fullScreen_; }
  /// Shows the frame just drawn; waits for the display's refresh when vsync is on.
  void swap();
  /// Starts the renderer on what was sent so far without waiting for it (a software renderer's threads draw
  /// while the game's thread goes on).
  void flush();
  /// Writes the frame last drawn (the back buffer before `swap`) as a PNG; false with `error` set on failure.
  bool writeScreenshot(const std::filesystem::path& file, std::string& error) const;
  /// True when this environment names a display: $DISPLAY, $WAYLAND_DISPLAY or an SDL video driver (such as
  /// "offscreen").
  static bool displayAvailable();

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullScreen_ = false;
};

}  // namespace vm
