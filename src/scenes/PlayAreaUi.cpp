/*
 * Builds the play area's canvas and hands its pieces to the objects that work with them. One
 * UiBuilder passes through the builder functions: the driving display comes first, then the result
 * cards, then the notice cards. Along the way they store plain pointers in PlayArea and CarCamera
 * and fill a ParkingIndicators for the caller. Buttons are tied to their operations by component
 * and operation name as strings, so a misspelt or renamed operation still compiles. Mode, level
 * and sub-mode are read from the saved preferences while building, so they have to be stored
 * before the scene is built.
 */
#include "scenes/PlayAreaUi.h"

#include "hud/BTScale.h"
#include "hud/ScaleRawimage.h"
#include "hud/TouchControl.h"
#include "menu/ControllerChoice.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "play/PlayArea.h"
#include "scenes/UiBuilder.h"
#include "state/PrefsKeys.h"
#include "vehicles/CarCamera.h"

namespace vm {

namespace {

using Style = Caption::Style;

Texture picture(const char* name) { return Texture{name, 64, 64, nullptr}; }

/// Binds a play-area button and gives it the catalogue's words.
Button& areaButton(UiBuilder& ui, const char* name, SceneObject* parent, PlayArea& area, const char* operation,
                   Vec2 position, Vec2 size, const std::string& key, const std::string& icon = {}) {
  // The operation is looked up by name on the area's own object. The empty JSON array means that
  // it is called without arguments; buttons that pass an argument bind themselves directly further
  // down.
  Button& b = ui.button(name, parent, area.object(), "PlayArea", operation, position, nlohmann::json::array(), size);
  ui.say(b.object(), key, Style::Button, icon);
  return b;
}

/// A card over the driving display with its heading.
Panel& card(UiBuilder& ui, const char* name, SceneObject& canvas, Vec2 size, const std::string& titleKey,
            const std::string& icon = {}) {
  Panel& panel = ui.panel(name, &canvas, false, size);
  ui.say(panel.object(), titleKey, Style::Title, icon);
  return panel;
}

/// Sizes an element built at the builder's default size.
template <class C>
C& sized(C& component, Vec2 size) {
  // Writes through the element's RectTransform without a null check, so the component must sit on
  // a UI element. The same reference comes back, which lets callers take its address in one
  // expression. The word `template` is required because the type of `component` depends on C.
  component.object().template getComponent<RectTransform>()->sizeDelta = size;
  return component;
}

// Everything here shares height 268, so the bar is a single row: mission number at -470, caption
// at -310, clock at 0, stars from 150 to 242, and the two buttons at 368 and 484. Widening one
// element means checking its neighbours.
void buildTopBar(UiBuilder& ui, SceneObject* d, PlayArea& area, PrefsStore& prefs) {
  area.TimeText = &sized(ui.label("TimeText", d, "00:00.00", {0, 268}), {190, 46});
  ui.say(area.TimeText->object(), "play.clock", Style::Button, "clock");
  // The game writes the mission number into all three labels; the first shows it, captioned with the mode and level.
  for (int i = 0; i < 3; ++i) {
    Text& digits = sized(ui.label("MissionNo" + std::to_string(i), d, "", {-470.0f, 268}), {80, 46});
    // Labels 1 and 2 stay in MissionNo but are disabled. They lie at the same spot as label 0, so
    // enabling them would draw the number over itself.
    digits.setEnabled(i == 0);
    area.MissionNo.push_back(&digits);
  }
  // Mode and level are turned into text once, here; a later change of the preferences does not
  // reach this caption by itself.
  ui.words("LevelCaption", d, "play.level_caption", Style::Note, {-310, 268}, {230, 40})
      .getComponent<Caption>()
      ->values = {std::to_string(prefs.getInt(prefs_keys::kMode)), std::to_string(prefs.getInt(prefs_keys::kLevel))};
  // Centres fall at 150, 196 and 242; with stars 42 wide that leaves gaps of 4. They start with
  // the full picture, and the empty one is supplied in StarTex.
  for (int i = 0; i < 3; ++i)
    area.PlayAreaStars.push_back(
        &ui.image("Star" + std::to_string(i), d, "StarFull", {150.0f + 46 * i, 268}, {42, 42}));
  areaButton(ui, "ControllerButton", d, area, "ControllClick", {368, 268}, {156, 46}, "play.controls_button",
             "gamepad");
  areaButton(ui, "PauseButton", d, area, "PauseClick", {484, 268}, {56, 46}, "play.pause_button", "pause");
}

// The display panel is made first because the rest hangs under it and the pedals need its
// RectTransform. `parking` is an output: its three pointers are set here.
void buildDrivingDisplay(UiBuilder& ui, SceneObject& canvas, PlayArea& area, CarCamera& carCamera,
                         ParkingIndicators& parking, PrefsStore& prefs) {
  Panel& display = ui.panel("PlayAreaAlert", &canvas, true);
  SceneObject* d = &display.object();
  area.PlayAreaAlert = &display;
  buildTopBar(ui, d, area, prefs);

  // Drawn as its two halves above the pedals; the pivot says which gear is engaged.
  RawImage& gear = ui.image("GearButton", d, "GearDriveReverse", {418, -196}, {96, 192});
  // A vertical pivot of -0.5 lies half the picture's height, 96 of 192 units, below its lower
  // edge, which lifts the picture clear of the pedals under it.
  gear.object().getComponent<RectTransform>()->pivot = {0.125f, -0.5f};
  gear.object().addComponent<Button>().bind(area.object(), "PlayArea", "GearClick");
  area.GearButton = &gear;

  // View buttons: the car's own camera, the top view and three chase angles.
  const int angles[] = {40, 360, 0, 90, 180};
  const char* views[] = {"play.view.car", "play.view.top", "play.view.chase0", "play.view.chase90",
                         "play.view.chase180"};
  const char* icons[] = {"car", "map", "camera", "camera", "camera"};
  // The three arrays above run in parallel and need five entries each. Button 2, for example,
  // takes angle 0, the words for chase0 and the camera icon.
  for (int i = 0; i < 5; ++i) {
    // Buttons step down by 52 from 190 to -18; at 44 high they keep 8 units between them.
    RawImage& img = ui.image("CameraButton" + std::to_string(i), d, "Camera", {-440.0f, 190.0f - 52 * i}, {130, 44});
    Button& button = img.object().addComponent<Button>();
    button.bind(carCamera.object(), "CarCamera", "ChangeCameraAngle", {angles[i]});
    // One press makes both calls: the angle call gets the value from `angles`, the colour call
    // gets the button's index.
    button.alsoCall("ChangeCameraColor", {i});
    ui.say(img.object(), views[i], Style::Button, icons[i]);
    // Appending in loop order makes the index passed to ChangeCameraColor match the image's place
    // in CameraImg, provided the vector was empty before.
    carCamera.CameraImg.push_back(&img);
  }

  // On-screen pedals squash while held.
  for (const char* pedal : {"Accelerator", "Brake"}) {
    // The first letter alone tells the pedals apart, so another pedal whose name starts with A
    // would get the gas pedal's place and words.
    const bool gas = pedal[0] == 'A';
    RawImage& img = ui.image(pedal, d, pedal, {gas ? 412.0f : 296.0f, -205}, {104, 150});
    img.object().addComponent<TouchControl>();
    img.object().addComponent<ScaleRawimage>();
    BTScale& fit = img.object().addComponent<BTScale>();
    fit.parentsize = display.object().getComponent<RectTransform>();
    // These repeat the 104 by 150 size given to the image above; change both together.
    fit.realwidth = 104;
    fit.realheight = 150;
    ui.say(img.object(), gas ? "play.pedal.gas" : "play.pedal.brake", Style::Button);
  }

  // The bar has the same size as its frame, so a full bar covers the frame exactly.
  SceneObject& barFrame = ui.element("FillBarFrame", d, {0, -150}, {300, 28});
  parking.fillBar = &ui.element("FillBar", &barFrame, {}, {300, 28}).addComponent<Image>();
  parking.turnAround = &ui.image("TurnAroundNotice", d, "TurnAround", {0, -80}, {420, 50});
  ui.say(parking.turnAround->object(), "play.notice.turn_around", Style::Line, "warning");
  // This notice is 60 units above the turn-around notice and both are 50 high, so the two can show
  // at once without overlapping.
  parking.clearCheckpoint = &ui.image("ClearCheckpointNotice", d, "ClearCheckpoint", {0, -20}, {420, 50});
  ui.say(parking.clearCheckpoint->object(), "play.notice.checkpoints", Style::Line, "warning");

  // The rewind scrubber runs under the top bar, clear of the pedals and the steering; its hint sits under the
  // button, clear of the tilt bar.
  SceneObject& rewind = ui.element("RewindObject", d, {0, 185}, {700, 100});
  area.RewindObject = &rewind;
  // Positions in this group are relative to RewindObject at height 185, so the slider at 23 ends
  // up at 208 on the display. It reaches from -310 to 110, and the drive-on button starts at 125.
  area.RewindSlider = &ui.element("RewindSlider", &rewind, {-100, 23}, {420, 30}).addComponent<Slider>();
  ui.words("RewindHint", &rewind, "play.rewind.scrub_hint", Style::Note, {250, -30}, {180, 36});
  areaButton(ui, "ResumeRewindButton", &rewind, area, "ResumeRewind", {225, 23}, {200, 48}, "play.rewind.drive_on",
             "play");
}

/// A labelled value of a result panel: the words on the left, the game's value on the right.
Text& resultRow(UiBuilder& ui, const std::string& name, SceneObject* panel, const std::string& key, float y) {
  // The text starts empty and the caption goes on the same object, so a caller fills in the value
  // through the returned Text without handling the words.
  Text& row = sized(ui.label(name, panel, "", {0, y}), {420, 36});
  ui.say(row.object(), key, Style::Row);
  return row;
}

void buildResultPanels(UiBuilder& ui, SceneObject& canvas, PlayArea& area) {
  Panel& win = card(ui, "GameWinAlert", canvas, {600, 520}, "play.win.title", "trophy");
  SceneObject* w = &win.object();
  area.GameWinAlert = &win;
  area.GameWinStars = &ui.image("GameWinStars", w, "WinStars3", {0, 160}, {240, 70});
  // The rows are 40 apart and 36 high; another one at -65 would still end above the buttons, whose
  // tops are at -83.
  area.GameWinTargetTimeTxt = &resultRow(ui, "GameWinTargetTimeTxt", w, "play.result.target", 95);
  area.GameWinBestTimeTxt = &resultRow(ui, "GameWinBestTimeTxt", w, "play.result.best", 55);
  area.GameWinCurrentTimeTxt = &resultRow(ui, "GameWinCurrentTimeTxt", w, "play.result.time", 15);
  area.GameWinScoreTxt = &resultRow(ui, "GameWinScoreTxt", w, "play.result.score", -25);
  area.nextBT =
      &areaButton(ui, "WinNextButton", w, area, "RestartClick", {140, -110}, {250, 54}, "play.next", "next").object();
  areaButton(ui, "WinRetryButton", w, area, "RetryClick", {-140, -110}, {250, 54}, "play.retry", "retry");
  areaButton(ui, "WinHomeButton", w, area, "HomeClick", {0, -190}, {250, 54}, "play.home", "home");

  Panel& loss = card(ui, "GameLossAlert", canvas, {600, 460}, "play.loss.title");
  SceneObject* l = &loss.object();
  area.GameLossAlert = &loss;
  ui.words("GameLossText", l, "play.loss.body", Style::Line, {0, 130}, {540, 60});
  area.GameLossTargetTimeTxt = &resultRow(ui, "GameLossTargetTimeTxt", l, "play.result.target", 65);
  area.GameLossBestTimeTxt = &resultRow(ui, "GameLossBestTimeTxt", l, "play.result.best", 25);
  // Kept as the SceneObject, like nextBT, and not as the Button component, so PlayArea can act on
  // the whole element, words included.
  area.nextBT1 =
      &areaButton(ui, "LossNextButton", l, area, "NextFailedClick", {140, -70}, {250, 54}, "play.next_level", "next")
           .object();
  areaButton(ui, "LossRestartButton", l, area, "RestartClick", {-140, -70}, {250, 54}, "play.retry", "retry");
  areaButton(ui, "LossHomeButton", l, area, "HomeClick", {0, -150}, {250, 54}, "play.home", "home");

  Panel& offer = card(ui, "FreeUnlockAlert", canvas, {560, 360}, "play.unlock.title", "lock");
  area.FreeUnlockAlert = &offer;
  // Starts empty because the level's text is not known while building; the pointer lets PlayArea
  // write it.
  area.FreeUnlockLevelTxt = &sized(ui.label("FreeUnlockLevelTxt", &offer.object(), "", {0, 80}), {500, 44});
  ui.words("FreeUnlockText", &offer.object(), "play.unlock.body", Style::Line, {0, 15}, {500, 70});
  areaButton(ui, "UnlockFreeButton", &offer.object(), area, "UnlockFree", {0, -65}, {300, 56}, "play.watch_video",
             "video");
  areaButton(ui, "CloseFreeUnlockButton", &offer.object(), area, "CloseFreeUnlock", {0, -135}, {220, 48},
             "play.not_now", "close");

  Panel& rate = card(ui, "RateUsAlert", canvas, {560, 300}, "play.rate.title", "star");
  area.RateUsAlert = &rate;
  ui.words("RateUsText", &rate.object(), "play.rate.body", Style::Line, {0, 25}, {500, 70});
  areaButton(ui, "RateUsButton", &rate.object(), area, "RateUs", {-125, -85}, {230, 54}, "play.rate.now", "rate");
  areaButton(ui, "RateLaterButton", &rate.object(), area, "RateLaterClick", {125, -85}, {230, 54}, "play.rate.later");
}

void buildPausePanel(UiBuilder& ui, SceneObject& canvas, PlayArea& area) {
  Panel& pause = card(ui, "PauseAlert", canvas, {560, 520}, "play.pause.title", "pause");
  SceneObject* p = &pause.object();
  area.PauseAlert = &pause;
  const struct {
    const char* name;
    const char* operation;
    const char* key;
    const char* icon;
  } rows[] = {{"ResumeButton", "ResumeClick", "play.pause.resume", "play"},
              {"RestartButton", "RestartClick", "play.pause.restart", "retry"},
              {"ChooseLevelButton", "ChooseLevelClick", "play.pause.levels", "list"},
              {"ChooseSubModeButton", "ChooseSubModeClick", "play.pause.submodes", "list"},
              {"HomeButton", "HomeClick", "play.pause.home", "home"}};
  float y = 150;
  // Rows go from 150 down to -82 in steps of 58. A sixth would sit at -140 and end at -164, just
  // above the pair of buttons below, whose tops are at -181; a seventh would overlap them.
  for (const auto& row : rows) {
    areaButton(ui, row.name, p, area, row.operation, {0, y}, {380, 48}, row.key, row.icon);
    y -= 58;
  }
  areaButton(ui, "RateButton", p, area, "RateUs", {-135, -205}, {250, 48}, "play.rate_us", "rate");
  areaButton(ui, "MoreGameButton", p, area, "MoreGame", {135, -205}, {250, 48}, "play.more_games", "more");
}

/// The keys and the on-screen steering, with the steering's three pictures to choose from as in the menu.
void buildControlsPanel(UiBuilder& ui, SceneObject& canvas, PlayArea& area) {
  Panel& controller = card(ui, "ControllerAlert", canvas, {680, 520}, "play.controls.title", "gamepad");
  SceneObject* c = &controller.object();
  area.ControllerAlert = &controller;
  ui.words("ControllerText", c, "play.controls.body", Style::Line, {0, 140}, {620, 110});
  ui.words("SteeringHeading", c, "play.controls.steering", Style::Note, {0, 62}, {620, 30});
  // Must have an entry for each of the kChoices choices, in the order of ControllerChoice::kNames,
  // because the loop uses one index for both.
  const char* keys[] = {"menu.controller.arrow", "menu.controller.steer", "menu.controller.tilt"};
  for (int i = 0; i < ControllerChoice::kChoices; ++i) {
    const std::string name = ControllerChoice::kNames[i];
    RawImage& img = ui.image("Controller" + name, c, name, {-190.0f + 190 * i, -30}, {170, 120});
    // The index passed to ChangeController is also the picture's place in ControllerImg, as long
    // as that vector started empty.
    img.object().addComponent<Button>().bind(area.object(), "PlayArea", "ChangeController", {i});
    ui.words("Controller" + name + "Label", &img.object(), keys[i], Style::Note, {0, -42}, {160, 30});
    area.ControllerImg.push_back(&img);
  }
  areaButton(ui, "ControllerCloseButton", c, area, "ControllCloseClick", {0, -200}, {220, 52}, "common.close", "close");
}

void buildNoticePanels(UiBuilder& ui, SceneObject& canvas, PlayArea& area, PrefsStore& prefs) {
  buildPausePanel(ui, canvas, area);

  Panel& crash = card(ui, "CrashAlert", canvas, {560, 240}, "play.crash.title", "warning");
  area.CrashAlert = &crash;
  // This line and the next are stored as captions and not as texts, because their words come from
  // catalogue keys. The keys given here hold until others are set.
  area.CrashWhat = ui.words("CrashWhat", &crash.object(), "play.crash.hit_obstacle", Style::Line, {0, 15}, {500, 56})
                       .getComponent<Caption>();
  area.CrashNext = ui.words("CrashNext", &crash.object(), "play.crash.next_rewind", Style::Line, {0, -60}, {500, 84})
                       .getComponent<Caption>();

  // Sub-mode 1 pays for a rewind with a video; the others give it.
  const bool paid = prefs.getInt(prefs_keys::kSubMode) == 1;
  Panel& rewind = card(ui, "RewindAlert", canvas, {580, 320}, "play.rewind.title", "rewind");
  area.RewindAlert = &rewind;
  ui.words("RewindText", &rewind.object(), paid ? "play.rewind.body_video" : "play.rewind.body_free", Style::Line,
           {0, 25}, {520, 100});
  areaButton(ui, "RewindAcceptButton", &rewind.object(), area, "ShowAddRewind", {-135, -95}, {250, 56},
             paid ? "play.watch_video" : "play.rewind.accept", paid ? "video" : "rewind");
  areaButton(ui, "RewindDeclineButton", &rewind.object(), area, "CloseRewindClick", {135, -95}, {250, 56},
             "play.rewind.decline", "close");

  Panel& noNet = card(ui, "NoInternetAlert", canvas, {560, 280}, "play.no_internet.title", "wifi");
  area.NoInternetAlert = &noNet;
  ui.words("NoInternetText", &noNet.object(), "play.no_internet.body", Style::Line, {0, 15}, {500, 90});
  areaButton(ui, "CloseInternetButton", &noNet.object(), area, "CloseInternetAlert", {0, -90}, {200, 52}, "common.ok",
             "check");
  Panel& tryAgain = card(ui, "TryAgainAlert", canvas, {560, 280}, "play.no_video.title", "video");
  area.TryAgainAlert = &tryAgain;
  ui.words("TryAgainText", &tryAgain.object(), "play.no_video.body", Style::Line, {0, 15}, {500, 90});
  areaButton(ui, "CloseTryAgainButton", &tryAgain.object(), area, "CloseTryAgainAlert", {0, -90}, {200, 52},
             "common.ok", "check");
  buildControlsPanel(ui, canvas, area);

  RawImage& poster = ui.image("MoreGamePoster", &canvas, "", {-270, 125}, {160, 90});
  // The poster starts without a texture and inactive. PlayArea receives both the image and its
  // object, so it can set a picture and then show it.
  poster.texture.reset();
  poster.object().addComponent<Button>().bind(area.object(), "PlayArea", "MoreGameURLClick");
  poster.object().setActive(false);
  area.moreGameImage = &poster;
  area.moreGameObj = &poster.object();
}

}  // namespace

// Call this once for each PlayArea and CarCamera: the label, star, controller and camera vectors
// are appended to, so a second call would leave doubled entries and shift the indexes. The
// pointers handed out do not own the elements and must not be used after the scene's objects are
// gone.
ParkingIndicators buildPlayAreaUi(Scene& scene, PlayArea& area, CarCamera& carCamera) {
  UiBuilder ui(scene);
  SceneObject& canvas = ui.element("Canvas", nullptr, {}, RectTransform::kReferenceCanvas);
  ParkingIndicators parking;
  PrefsStore& prefs = scene.engine().prefs();
  buildDrivingDisplay(ui, canvas, area, carCamera, parking, prefs);
  buildResultPanels(ui, canvas, area);
  buildNoticePanels(ui, canvas, area, prefs);
  area.StarTex = {picture("StarEmpty")};
  // The order matters: one star is at index 0, so a result of n stars is at n - 1.
  area.GameWinStarTex = {picture("WinStars1"), picture("WinStars2"), picture("WinStars3")};
  return parking;
}

}  // namespace vm
