#include "render/SteeringPrompt.h"

#include <imgui.h>

#include "menu/ChooseMode.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "render/CanvasLayout.h"
#include "render/UiPainter.h"
#include "state/PrefsKeys.h"

namespace vm {

namespace {

/// The choice is re-read this often, in frames: the menu may change it.
constexpr int kReadEvery = 30;

}  // namespace

OnScreenSteering::Style SteeringPrompt::style(Engine& engine) {
  if (framesToRead_-- <= 0) {
    framesToRead_ = kReadEvery;
    const int stored = engine.prefs().getInt(prefs_keys::kController);
    style_ = stored == 1   ? OnScreenSteering::Style::Steer
             : stored == 2 ? OnScreenSteering::Style::Tilt
                           : OnScreenSteering::Style::Arrow;
  }
  return style_;
}

void SteeringPrompt::choose(Engine& engine, OnScreenSteering::Style style) {
  const int choice = static_cast<int>(style);
  // The menu, when it is up, stores the choice and shows it; else the choice is stored here.
  if (ChooseMode* menu = ChooseMode::instance(engine); menu && menu->isActiveAndEnabled())
    menu->ChangeController(choice);
  else
    engine.prefs().setInt(prefs_keys::kController, choice);
  engine.prefs().setInt(kAnsweredKey, 1);
}

void SteeringPrompt::show(Engine& engine, const UiPainter& words, const CanvasLayout& layout) {
  showing_ = enabled_ && engine.prefs().getInt(kAnsweredKey) != 1;
  if (!showing_) return;
  const ImGuiIO& io = ImGui::GetIO();
  const float s = layout.scale();
  ImGui::SetNextWindowPos({io.DisplaySize.x / 2, io.DisplaySize.y / 2}, ImGuiCond_Always, {0.5f, 0.5f});
  ImGui::SetNextWindowSize({560 * s, 260 * s});
  // The window's title is its ImGui id too: "###" keeps the id one in every language.
  const std::string title = words.say("prompt.title") + "###SteeringPrompt";
  ImGui::Begin(title.c_str(), nullptr,
               ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
  // The font is rasterised at the window's heading size: running text is two thirds of it.
  ImGui::SetWindowFontScale(2.0f / 3);
  ImGui::TextWrapped("%s", words.say("prompt.body").c_str());
  ImGui::Spacing();
  const struct {
    const char* key;
    OnScreenSteering::Style style;
  } choices[] = {{"menu.controller.arrow", OnScreenSteering::Style::Arrow},
                 {"menu.controller.steer", OnScreenSteering::Style::Steer},
                 {"menu.controller.tilt", OnScreenSteering::Style::Tilt}};
  for (const auto& c : choices) {
    if (&c != choices) ImGui::SameLine();
    const std::string label = words.say(c.key) + "###" + c.key;
    if (ImGui::Button(label.c_str(), {160 * s, 70 * s})) {
      choose(engine, c.style);
      framesToRead_ = 0;
    }
  }
  ImGui::End();
}

}  // namespace vm
