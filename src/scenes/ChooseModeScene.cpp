/*
 * Builds the menu scene in code: the lasting objects that are missing, then the ChooseMode
 * component, then a UI tree under one canvas. Each panel function creates its objects and stores
 * references to them in the component's fields, which is how the menu reaches them later. The
 * lists are filled in loop order, so for modes, sub-modes and levels an entry's index is its
 * number minus one. Buttons name their operation as a string, which the compiler does not check,
 * so renaming an operation means changing it here too.
 */
#include "scenes/ChooseModeScene.h"

#include <string>

#include "menu/ChooseMode.h"
#include "platform/core/Engine.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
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
  // A single key, 1 to show and 0 to hide, leaves nothing to blend towards.
  return AnimationClip{name, 0.25f, false, {{"", AnimatedProperty::Shown, {{0, {shown ? 1.0f : 0.0f, 0, 0}}}}}};
}

/// Builds the menu's UI into `menu`'s references.
class MenuBuilder {
 public:
  MenuBuilder(Scene& scene, ChooseMode& menu) : ui_(scene), menu_(menu) {
    // Panels and cross-promotion slots take this canvas as their parent, so it has to exist before
    // build() runs.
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
    // The index matches the digit in the picture's name, so entry 2 is Stars2. Level tiles start
    // out with Stars0.
    menu_.StarTex = {picture("Stars0"), picture("Stars1"), picture("Stars2"), picture("Stars3")};
  }

 private:
  // Binds the press to the object that holds the menu component. The default args is an empty JSON
  // array, which stands for an operation without arguments. Callers set the button's size
  // afterwards through its RectTransform.
  Button& button(const std::string& name, SceneObject* parent, const char* operation, Vec2 at = {},
                 nlohmann::json args = nlohmann::json::array()) {
    return ui_.button(name, parent, menu_.object(), "ChooseMode", operation, at, std::move(args));
  }
  /// An image that a button presses through (locks, switches, slots).
  RawImage& image(const std::string& name, SceneObject* parent, const std::string& pictureName, Vec2 at = {}) {
    return ui_.image(name, parent, pictureName, at);
  }

  using Style = Caption::Style;

  /// A button with the catalogue's words `key` (and an icon) on its face.
  Button& labelled(const std::string& name, SceneObject* parent, const char* operation, Vec2 at, Vec2 size,
                   const std::string& key, const std::string& icon = {},
                   nlohmann::json args = nlohmann::json::array()) {
    // The size is passed on creation here, unlike in button(), so callers need not touch the
    // RectTransform.
    Button& b = ui_.button(name, parent, menu_.object(), "ChooseMode", operation, at, std::move(args), size);
    ui_.say(b.object(), key, Style::Button, icon);
    return b;
  }

  void modePanel() {
    Panel& panel = ui_.panel("ModeAlert", canvas_, true);
    menu_.ModeAlert = &panel;
    SceneObject* p = &panel.object();
    ui_.say(*p, "menu.modes.title", Style::Title);
    for (int m = 1; m <= kModes; ++m) {
      const std::string n = std::to_string(m);
      // Cards are 330 apart and 300 wide, which leaves a gap of 30: mode 1 sits at x -330 and mode
      // 2 at 0. The braces make a one-element JSON array, so mode 2 calls ModeSelect with [2].
      Button& b = button("ModeButton" + n, p, "ModeSelect", {-330.0f + 330 * (m - 1), 10}, {m});
      b.object().getComponent<RectTransform>()->sizeDelta = {300, 300};
      SceneObject* card = &b.object();
      ui_.words("ModeName" + n, card, "menu.mode" + n + ".name", Style::Heading, {0, 110}, {280, 50});
      ui_.words("ModeLine" + n, card, "menu.mode" + n + ".line", Style::Line, {0, 10}, {270, 110});
      Text& stars = ui_.label("ModesStar" + n, card, "0/0", {0, -105});
      stars.object().getComponent<RectTransform>()->sizeDelta = {260, 44};
      // The caption goes on the object that already holds the Text, so the one reference in
      // ModesStar leads to both.
      ui_.say(stars.object(), "menu.mode_stars", Style::Button, "star");
      menu_.ModesStar.push_back(&stars);
    }
    labelled("SettingButton", p, "SettingClick", {-425, 262}, {150, 48}, "menu.settings_button", "gear");
    labelled("MoreGameButton", p, "MoreGame", {165, -262}, {220, 48}, "menu.more_games", "more");
    labelled("RateUsButton", p, "RateUs", {400, -262}, {210, 48}, "menu.rate_us", "rate");
  }

  void subModePanel() {
    Panel& panel = ui_.panel("SubModeAlert", canvas_);
    menu_.SubModeAlert = &panel;
    SceneObject* p = &panel.object();
    ui_.say(*p, "menu.submodes.title", Style::Title);
    for (int s = 1; s <= kSubModes; ++s) {
      const std::string n = std::to_string(s);
      // Cards are 206 apart and 190 wide: sub-mode 1 sits at x -412 and sub-mode 3 at 0. The
      // number passed to SubModeClick counts from 1, while SubModeLocks is indexed from 0.
      Button& b = button("SubModeButton" + n, p, "SubModeClick", {-412.0f + 206 * (s - 1), 5}, {s});
      b.object().getComponent<RectTransform>()->sizeDelta = {190, 340};
      SceneObject* card = &b.object();
      ui_.words("SubModeName" + n, card, "menu.submode" + n + ".name", Style::Heading, {0, 138}, {182, 44});
      ui_.words("SubModeRule" + n, card, "menu.submode" + n + ".rule", Style::Line, {0, 30}, {178, 145});
      RawImage& lock = image("SubModeLock" + n, card, "Lock", {0, -115});
      lock.object().getComponent<RectTransform>()->sizeDelta = {178, 96};
      ui_.say(lock.object(), "menu.submode" + n + ".unlock", Style::Note, "lock");
      // The object is kept rather than the image, so switching it off also takes away the unlock
      // note, which sits on the same object.
      menu_.SubModeLocks.push_back(&lock.object());
    }
    labelled("BackSubModeButton", p, "BackSubMode", {-425, 262}, {150, 48}, "menu.back", "back");
  }

  void levelPanel() {
    Panel& panel = ui_.panel("LevelAlert", canvas_);
    menu_.LevelAlert = &panel;
    SceneObject* p = &panel.object();
    ui_.say(*p, "menu.levels.title", Style::Title);
    for (int l = 1; l <= kLevelsPerMode; ++l) {
      const std::string n = std::to_string(l);
      // Tiles fill two rows of five. Level 5 gives column 4 and lands at (380, 112); level 7 gives
      // column 1 and lands at (-190, -100). The column repeats after five and there are just two
      // heights, so an eleventh level would need a new row here or it would cover level 6.
      const Vec2 at{-380.0f + 190 * ((l - 1) % 5), l <= 5 ? 112.0f : -100.0f};
      Button& b = button("LevelButton" + n, p, "SelectLevel", at, {l});
      b.object().getComponent<RectTransform>()->sizeDelta = {170, 196};
      SceneObject* tile = &b.object();
      RawImage& stars = image("LevelStars" + n, tile, "Stars0", {0, 66});
      stars.object().getComponent<RectTransform>()->sizeDelta = {150, 44};
      menu_.LevelStars.push_back(&stars);
      // All tiles share one catalogue key, and the level's own number goes in through the
      // caption's values.
      ui_.words("LevelNumber" + n, tile, "menu.level_number", Style::Heading, {0, 14}, {150, 54})
          .getComponent<Caption>()
          ->values = {n};
      // The text starts as "0" and its caption sits on the same object, as with the mode stars.
      // LevelScores, LevelStars and LevelLocks each get one entry per pass, so one index addresses
      // the same tile in all three.
      Text& score = ui_.label("LevelScore" + n, tile, "0", {0, -34});
      score.object().getComponent<RectTransform>()->sizeDelta = {150, 30};
      ui_.say(score.object(), "menu.level_best", Style::Note);
      menu_.LevelScores.push_back(&score);
      RawImage& lock = image("LevelLock" + n, tile, "Lock", {0, -74});
      lock.object().getComponent<RectTransform>()->sizeDelta = {56, 38};
      menu_.LevelLocks.push_back(&lock.object());
    }
    labelled("BackLevelButton", p, "BackLevel", {-425, 262}, {150, 48}, "menu.back", "back");
  }

  void settingsPanel() {
    Panel& panel = ui_.panel("SettingAlert", canvas_, false, {660, 440});
    menu_.SettingAlert = &panel;
    SceneObject* p = &panel.object();
    ui_.say(*p, "menu.settings.title", Style::Title);
    Animation& clips = p->addComponent<Animation>();
    // Both clips belong to the panel's own object. The menu is given only the panel here, so this
    // Animation has to be found through SettingAlert's object, whereas the poster's is stored
    // directly in bg.
    clips.addClip(panelClip("Setting", true));
    clips.addClip(panelClip("SettingClose", false));
    labelled("SettingCloseButton", p, "SettingcloseClick", {0, -180}, {220, 52}, "menu.settings.done", "check");
    ui_.words("SteeringHeading", p, "menu.settings.steering", Style::Note, {0, 130}, {600, 30});
    const char* controllers[] = {"Arrow", "Steer", "Tilt"};
    const char* keys[] = {"menu.controller.arrow", "menu.controller.steer", "menu.controller.tilt"};
    // The index is also the argument of ChangeController: 0 for Arrow, 1 for Steer, 2 for Tilt.
    // The two name arrays and ControllerImg follow the same order, so they must be changed
    // together.
    for (int c = 0; c < 3; ++c) {
      RawImage& img = image(std::string("Controller") + controllers[c], p, controllers[c], {-190.0f + 190 * c, 45});
      img.object().getComponent<RectTransform>()->sizeDelta = {170, 120};
      // The picture itself is made pressable by adding a Button to its object, so no separate
      // button lies over or under it.
      img.object().addComponent<Button>().bind(menu_.object(), "ChooseMode", "ChangeController", {c});
      ui_.words(std::string("Controller") + controllers[c] + "Label", &img.object(), keys[c], Style::Note, {0, -42},
                {160, 30});
      menu_.ControllerImg.push_back(&img);
    }
    // The name also forms the picture names, so "Music" yields MusicOn and MusicOff. The operation
    // is passed separately because the two switches differ: Music for one, ChangeSound for the
    // other.
    switchPair(p, "Music", "Music", {-160, -80}, "menu.settings.music", "music", menu_.MusicOn_Off);
    switchPair(p, "Sound", "ChangeSound", {160, -80}, "menu.settings.sound", "sound", menu_.SoundOn_Off);
  }

  /// A switch: one button with its words on the left and its "on" and "off" pictures at its right end.
  void switchPair(SceneObject* parent, const std::string& name, const char* operation, Vec2 at, const std::string& key,
                  const std::string& icon, std::vector<Ref<SceneObject>>& pair) {
    Button& b = ui_.button(name + "Switch", parent, menu_.object(), "ChooseMode", operation, at,
                           nlohmann::json::array(), {290, 60});
    ui_.say(b.object(), key, Style::ButtonLeft, icon);
    // "On" becomes entry 0 of the pair and "Off" entry 1. Both pictures lie at the same spot, so
    // one of them has to be hidden for the switch to read properly; this function does not choose
    // which.
    for (const char* state : {"On", "Off"}) {
      // This local hides the picture() function for the rest of the loop body.
      RawImage& picture = image(name + state, &b.object(), name + state, {95, 0});
      picture.object().getComponent<RectTransform>()->sizeDelta = {84, 44};
      pair.push_back(&picture.object());
    }
  }

  void noticePanels() {
    Panel& exit = ui_.panel("ExitAlert", canvas_, false, {540, 280});
    menu_.ExitAlert = &exit;
    ui_.say(exit.object(), "menu.exit.title", Style::Title);
    ui_.words("ExitText", &exit.object(), "menu.exit.body", Style::Line, {0, 20}, {480, 70});
    labelled("ExitYesButton", &exit.object(), "ExitYesClick", {-120, -80}, {210, 52}, "menu.exit.yes", "exit");
    labelled("ExitNoButton", &exit.object(), "ExitNoClick", {120, -80}, {210, 52}, "menu.exit.no", "play");
    Panel& noNet = ui_.panel("NoInternetAlert", canvas_, false, {580, 300});
    menu_.NoInternetAlert = &noNet;
    ui_.say(noNet.object(), "menu.no_internet.title", Style::Title, "wifi");
    ui_.words("NoInternetText", &noNet.object(), "menu.no_internet.body", Style::Line, {0, 15}, {520, 100});
    labelled("CloseInternetButton", &noNet.object(), "CloseInternetAlert", {0, -95}, {200, 52}, "common.ok", "check");
  }

  void poster() {
    Panel& panel = ui_.panel("Poster", canvas_, false, {680, 500});
    ui_.say(panel.object(), "menu.poster.title", Style::Title);
    Animation& clips = panel.object().addComponent<Animation>();
    clips.addClip(panelClip("Open", true));
    clips.addClip(panelClip("Close", false));
    // Stored so that the menu can play Open and Close without looking the component up.
    menu_.bg = &clips;
    RawImage& picture = ui_.image("PosterImage", &panel.object(), "", {0, 10}, {600, 320});
    // Leaves the image without a texture until one is assigned through posterImage.
    picture.texture.reset();
    picture.object().addComponent<Button>().bind(menu_.object(), "ChooseMode", "PosterClick");
    menu_.posterImage = &picture;
    ui_.words("PosterHint", &panel.object(), "menu.poster.hint", Style::Note, {0, -178}, {600, 30});
    labelled("ClosePosterButton", &panel.object(), "ClosePoster", {0, -219}, {220, 46}, "common.close", "close");
  }

  void moreGames() {
    // The slots run along the bottom at x -450, -330, -210 and -90. They and their waiting buttons
    // hang on the canvas, not on a panel, so hiding a panel does not hide them. The three lists
    // filled here share the index i, which is also the argument of MoreGamesURLClick.
    for (int i = 0; i < kMoreGamesSlots; ++i) {
      const Vec2 at{-450.0f + 120 * i, -258};
      const Vec2 size{110, 62};
      RawImage& slot = ui_.image("MoreGamesSlot" + std::to_string(i), canvas_, "", at, size);
      slot.texture.reset();
      slot.object().addComponent<Button>().bind(menu_.object(), "ChooseMode", "MoreGamesURLClick", {i});
      menu_.moreGamesImage.push_back(&slot);
      menu_.moreGamesObj.push_back(&slot.object());
      // In the slot's place until its picture arrives: the game's name, opening the same link.
      Button& waiting =
          button("MoreGamesWaiting" + std::to_string(i), canvas_, "MoreGamesURLClick", at, nlohmann::json::array({i}));
      // The same size and place as the slot, so the layout does not shift when one replaces the
      // other.
      waiting.object().getComponent<RectTransform>()->sizeDelta = size;
      ui_.say(waiting.object(), "menu.more_games_waiting", Style::Note);
      Text& name = waiting.object().addComponent<Text>();
      // The waiting button starts inactive. The list below keeps its Text, whose object() leads
      // back to the button when it is to be shown.
      waiting.object().setActive(false);
      menu_.moreGamesWaiting.push_back(&name);
    }
  }

  UiBuilder ui_;
  ChooseMode& menu_;
  SceneObject* canvas_ = nullptr;
};

void buildChooseMode(Scene& scene) {
  buildMissingLastingObjects(scene);
  // The component must exist before the builder runs, because buttons are bound to its object and
  // its fields receive the references.
  ChooseMode& menu = scene.createObject("ChooseMode").addComponent<ChooseMode>();
  MenuBuilder(scene, menu).build();
}

}  // namespace

void registerChooseModeScene(Engine& engine) { engine.registerScene("ChooseMode", buildChooseMode); }

}  // namespace vm
