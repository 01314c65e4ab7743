#pragma once

#include <imgui.h>

#include <filesystem>
#include <string>

#include "platform/text/TextCatalogue.h"
#include "render/TextureCache.h"
#include "render/UiFonts.h"
#include "render/UiPainter.h"

namespace vm::test {

/// The game's catalogue folder in the source tree.
inline std::filesystem::path textFolder() { return std::filesystem::path(VELMARSH_SOURCE_DIR) / "assets" / "text"; }

/// ImGui's context without a window, with the game's type and words: enough to lay out and build draw lists.
struct ImGuiContextOnly {
  ImGuiContextOnly() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {1032, 600};
  }
  ~ImGuiContextOnly() { ImGui::DestroyContext(); }
  ImGuiContextOnly(const ImGuiContextOnly&) = delete;
  ImGuiContextOnly& operator=(const ImGuiContextOnly&) = delete;
};

struct UiTestContext {
  explicit UiTestContext(const std::string& language = "en", float textScale = 1, float pixelsPerUnit = 1)
      : words(TextCatalogue::load(textFolder(), language)), painter(fonts, words, textures, textScale) {
    fonts.fitTo(pixelsPerUnit * textScale);
  }
  ImGuiContextOnly imgui;
  UiFonts fonts{*ImGui::GetIO().Fonts};
  TextCatalogue words;
  TextureCache textures;
  UiPainter painter;
};

}  // namespace vm::test
