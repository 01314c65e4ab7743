#include "scenes/ChooseModeScene.h"

#include <string>

#include "menu/ChooseMode.h"
#include "platform/core/Engine.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/LastingObjects.h"
#include "scenes/UiBuilder.h"
#include "state/LevelTable.h"

namespace vm {

namespace {

constexpr int kMoreGamesSlots = 4;

Texture picture(const std::string& name) { return Texture{name, 64, 64, nullptr}; }

/// A clip that shows (or hides) the panel of the animated object at once.
AnimationClip panelClip(const char* name, bool shown) {
  return AnimationClip{name, 0.25f, false, {{"", AnimatedProperty::Shown, {{0, {shown ? 1.0f : 0.0f, 0, 0}}}}}};
}

/// Builds the menu's UI into `menu`'s references.
class MenuBuilder {
 public:
  MenuBuilder(Scene& scene, ChooseMode& menu) : ui_(scene), menu_(menu) {
    canvas_ = &ui_.element("Canvas", nullptr, {}, RectTransform::kReferenceCanvas);
  }

  void build() {
    modePanel();
    subModePanel();
    levelPanel();
    settingsPanel();
    noticePanels();
    poster();
    moreGames();
    menu_.StarTex = {picture("Stars0"), picture("Stars1"), picture("Stars2"), picture("Stars3")};
  }

 private:
  Button& button(const std::string& name, SceneObject* parent, const char* operation, Vec2 at = {},
                 nlohmann::json args = nlohmann::json::array()) {
    return ui_.button(name, parent, menu_.object(), "ChooseMode", operation, at, std::move(args));
  }
  /// An image that a button presses through (locks, switches, slots).
  RawImage& image(const std::string& name, SceneObject* parent, const std::string& pictureName, Vec2 at = {}) {
    return ui_.image(name, parent, pictureName, at);
  }

  void modePanel() {
    Panel& panel = ui_.panel("ModeAlert", canvas_, true);
    menu_.ModeAlert = &panel;
    for (int m = 1; m <= kModes; ++m) {
      Button& b =
          button("ModeButton" + std::to_string(m), &panel.object(), "ModeSelect", {-300.0f + 300 * (m - 1), 0}, {m});
      menu_.ModesStar.push_back(&ui_.label("ModesStar" + std::to_string(m), &b.object(), "0/0", {0, -60}));
    }
    button("SettingButton", &panel.object(), "SettingClick", {-450, 250});
    button("MoreGameButton", &panel.object(), "MoreGame", {300, -250});
    button("RateUsButton", &panel.object(), "RateUs", {450, -250});
  }

  void subModePanel() {
    Panel& panel = ui_.panel("SubModeAlert", canvas_);
    menu_.SubModeAlert = &panel;
    for (int s = 1; s <= kSubModes; ++s) {
      Button& b = button("SubModeButton" + std::to_string(s), &panel.object(), "SubModeClick",
                         {-400.0f + 200 * (s - 1), 0}, {s});
      menu_.SubModeLocks.push_back(&image("SubModeLock" + std::to_string(s), &b.object(), "Lock").object());
    }
    button("BackSubModeButton", &panel.object(), "BackSubMode", {-450, 250});
  }

  void levelPanel() {
    Panel& panel = ui_.panel("LevelAlert", canvas_);
    menu_.LevelAlert = &panel;
    for (int l = 1; l <= kLevelsPerMode; ++l) {
      const Vec2 at{-400.0f + 200 * ((l - 1) % 5), l <= 5 ? 100.0f : -100.0f};
      Button& b = button("LevelButton" + std::to_string(l), &panel.object(), "SelectLevel", at, {l});
      SceneObject* o = &b.object();
      menu_.LevelScores.push_back(&ui_.label("LevelScore" + std::to_string(l), o, "0", {0, -40}));
      menu_.LevelStars.push_back(&image("LevelStars" + std::to_string(l), o, "Stars0", {0, 40}));
      menu_.LevelLocks.push_back(&image("LevelLock" + std::to_string(l), o, "Lock").object());
    }
    button("BackLevelButton", &panel.object(), "BackLevel", {-450, 250});
  }

  void settingsPanel() {
    Panel& panel = ui_.panel("SettingAlert", canvas_);
    menu_.SettingAlert = &panel;
    SceneObject* p = &panel.object();
    Animation& clips = p->addComponent<Animation>();
    clips.addClip(panelClip("Setting", true));
    clips.addClip(panelClip("SettingClose", false));
    button("SettingCloseButton", p, "SettingcloseClick", {400, 250});
    const char* controllers[] = {"Arrow", "Steer", "Tilt"};
    for (int c = 0; c < 3; ++c) {
      RawImage& img = image(std::string("Controller") + controllers[c], p, controllers[c], {-200.0f + 200 * c, 100});
      img.object().addComponent<Button>().bind(menu_.object(), "ChooseMode", "ChangeController", {c});
      menu_.ControllerImg.push_back(&img);
    }
    switchPair(p, "Music", "Music", {-150, -100}, menu_.MusicOn_Off);
    switchPair(p, "Sound", "ChangeSound", {150, -100}, menu_.SoundOn_Off);
  }

  /// A switch: one button over its "on" and "off" images.
  void switchPair(SceneObject* parent, const std::string& name, const char* operation, Vec2 at,
                  std::vector<Ref<SceneObject>>& pair) {
    Button& b = button(name + "Switch", parent, operation, at);
    pair.push_back(&image(name + "On", &b.object(), name + "On").object());
    pair.push_back(&image(name + "Off", &b.object(), name + "Off").object());
  }

  void noticePanels() {
    Panel& exit = ui_.panel("ExitAlert", canvas_);
    menu_.ExitAlert = &exit;
    button("ExitYesButton", &exit.object(), "ExitYesClick", {-100, -60});
    button("ExitNoButton", &exit.object(), "ExitNoClick", {100, -60});
    Panel& noNet = ui_.panel("NoInternetAlert", canvas_);
    menu_.NoInternetAlert = &noNet;
    button("CloseInternetButton", &noNet.object(), "CloseInternetAlert");
  }

  void poster() {
    Panel& panel = ui_.panel("Poster", canvas_);
    Animation& clips = panel.object().addComponent<Animation>();
    clips.addClip(panelClip("Open", true));
    clips.addClip(panelClip("Close", false));
    menu_.bg = &clips;
    RawImage& picture = ui_.image("PosterImage", &panel.object(), "", {}, {600, 400});
    picture.texture.reset();
    picture.object().addComponent<Button>().bind(menu_.object(), "ChooseMode", "PosterClick");
    menu_.posterImage = &picture;
    button("ClosePosterButton", &panel.object(), "ClosePoster", {320, 220});
  }

  void moreGames() {
    for (int i = 0; i < kMoreGamesSlots; ++i) {
      RawImage& slot =
          ui_.image("MoreGamesSlot" + std::to_string(i), canvas_, "", {-300.0f + 200 * i, -250}, {160, 90});
      slot.texture.reset();
      slot.object().addComponent<Button>().bind(menu_.object(), "ChooseMode", "MoreGamesURLClick", {i});
      menu_.moreGamesImage.push_back(&slot);
      menu_.moreGamesObj.push_back(&slot.object());
    }
  }

  UiBuilder ui_;
  ChooseMode& menu_;
  SceneObject* canvas_ = nullptr;
};

void buildChooseMode(Scene& scene) {
  buildMissingLastingObjects(scene);
  ChooseMode& menu = scene.createObject("ChooseMode").addComponent<ChooseMode>();
  MenuBuilder(scene, menu).build();
}

}  // namespace

void registerChooseModeScene(Engine& engine) { engine.registerScene("ChooseMode", buildChooseMode); }

}  // namespace vm
