#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace vm {

class Engine;
class GameWindow;

/// A picture of the game as its window draws it.
struct Frame {
  int width = 0;
  int height = 0;
  /// Rows top-down, three bytes (red, green, blue) a pixel.
  std::vector<std::uint8_t> rgb;
};

/// Draws one engine's game off-screen: the desktop game's own window and renderer,
/// on SDL's off-screen video driver when there is no display. Drawing reads the
/// scene's state only, so frames change nothing about the run. Dear ImGui keeps
/// one context per process: one renderer at a time, on the thread that made it.
class FrameRenderer {
 public:
  /// Opens the window; throws std::runtime_error when no OpenGL 3.3 context can be had.
  FrameRenderer(Engine& engine, int width, int height);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  /// The game as it stands now.
  Frame frame();

 private:
  std::unique_ptr<GameWindow> window_;
  /// A private folder for the picture on its way from the window.
  std::filesystem::path folder_;
};

}  // namespace vm
