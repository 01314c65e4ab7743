/*
 * Turns the engine's present scene into RGB bytes by way of a picture file: the window saves a
 * screenshot into a private temporary folder and stb_image reads it back. The constructor picks
 * SDL's drivers through environment variables, which must happen before the window opens. Every
 * frame reuses one file name, so frames are taken one at a time.
 */
#include "FrameRenderer.h"

#include <stb_image.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/settings/Settings.h"
#include "render/GameWindow.h"

namespace vm {

namespace {

std::filesystem::path privateFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velmarsh-frame-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no folder for the rendered frame: mkdtemp failed");
  return pattern;
}

}  // namespace

FrameRenderer::FrameRenderer(Engine& engine, int width, int height) {
  // Without a display, SDL's off-screen driver still gives an OpenGL context (Mesa).
  if (!Window::displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The final 0 keeps a value the user has already set.
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // an environment plays no sound
  DesktopOptions options;
  options.window.title = "Velmarsh (environment)";
  options.window.width = width;
  options.window.height = height;
  options.window.vsync = false;
  options.firstRunPrompt = false;
  try {
    window_ = std::make_unique<GameWindow>(engine, options, ControlsSettings{});
  } catch (const WindowError& error) {
    throw std::runtime_error(std::string("no window to render in: ") + error.what());
  }
  // Made last: if the window fails to open, the destructor never runs, and no folder is left
  // behind.
  folder_ = privateFolder();
}

FrameRenderer::~FrameRenderer() {
  window_.reset();
  // With an error code `remove_all` reports failure without throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

Frame FrameRenderer::frame() {
  const std::filesystem::path file = folder_ / "frame.png";
  std::string error;
  if (!window_->screenshot(file, error)) throw std::runtime_error("the frame could not be drawn: " + error);
  Frame out;
  int channels = 0;
  // The last argument, 3, makes stb_image deliver RGB even if the file has an alpha channel, so
  // the size below is always width x height x 3.
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
      stbi_load(file.c_str(), &out.width, &out.height, &channels, 3), &stbi_image_free);
  if (!pixels) throw std::runtime_error("the frame could not be read back");
  out.rgb.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(out.width) * out.height * 3);
  return out;
}

}  // namespace vm
