#include "scenes/PlayAreaUi.h"

#include "hud/BTScale.h"
#include "hud/ScaleRawimage.h"
#include "hud/TouchControl.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "play/PlayArea.h"
#include "scenes/UiBuilder.h"
#include "vehicles/CarCamera.h"

namespace vm {

namespace {

Texture picture(const char* name) { return Texture{name, 64, 64, nullptr}; }

/// Binds a play-area button.
Button& areaButton(UiBuilder& ui, const char* name, SceneObject* parent, PlayArea& area, const char* operation,
                   Vec2 position = {}) {
  return ui.button(name, parent, area.object(), "PlayArea", operation, position);
}

void buildDrivingDisplay(UiBuilder& ui, SceneObject& canvas, PlayArea& area, CarCamera& carCamera,
                         ParkingIndicators& parking) {
  Panel& display = ui.panel("PlayAreaAlert", &canvas, true);
  SceneObject* d = &display.object();
  area.PlayAreaAlert = &display;
  area.TimeText = &ui.label("TimeText", d, "00:00.00", {0, 270});
  for (int i = 0; i < 3; ++i)
    area.MissionNo.push_back(&ui.label("MissionNo" + std::to_string(i), d, "", {-400.0f + 60 * i, 270}));
  for (int i = 0; i < 3; ++i)
    area.PlayAreaStars.push_back(
        &ui.image("Star" + std::to_string(i), d, "StarFull", {300.0f + 50 * i, 270}, {48, 48}));

  RawImage& gear = ui.image("GearButton", d, "GearDriveReverse", {440, -150}, {96, 192});
  gear.object().getComponent<RectTransform>()->pivot = {0.125f, -0.5f};
  gear.object().addComponent<Button>().bind(area.object(), "PlayArea", "GearClick");
  area.GearButton = &gear;

  areaButton(ui, "PauseButton", d, area, "PauseClick", {470, 270});
  areaButton(ui, "ControllerButton", d, area, "ControllClick", {470, 210});

  // View buttons: the car's own camera, the top view and three chase angles.
  const int angles[] = {40, 360, 0, 90, 180};
  for (int i = 0; i < 5; ++i) {
    RawImage& img = ui.image("CameraButton" + std::to_string(i), d, "Camera", {-470.0f, 180.0f - 60 * i}, {48, 48});
    Button& button = img.object().addComponent<Button>();
    button.bind(carCamera.object(), "CarCamera", "ChangeCameraAngle", {angles[i]});
    button.alsoCall("ChangeCameraColor", {i});
    carCamera.CameraImg.push_back(&img);
  }

  // On-screen pedals squash while held.
  for (const char* pedal : {"Accelerator", "Brake"}) {
    RawImage& img = ui.image(pedal, d, pedal, {pedal[0] == 'A' ? 330.0f : 220.0f, -220}, {80, 140});
    img.object().addComponent<TouchControl>();
    img.object().addComponent<ScaleRawimage>();
    BTScale& fit = img.object().addComponent<BTScale>();
    fit.parentsize = display.object().getComponent<RectTransform>();
    fit.realwidth = 80;
    fit.realheight = 140;
  }

  SceneObject& barFrame = ui.element("FillBarFrame", d, {0, -200}, {300, 30});
  parking.fillBar = &ui.element("FillBar", &barFrame, {}, {300, 30}).addComponent<Image>();
  parking.turnAround = &ui.image("TurnAroundNotice", d, "TurnAround", {0, -120}, {300, 60});
  parking.clearCheckpoint = &ui.image("ClearCheckpointNotice", d, "ClearCheckpoint", {0, -60}, {300, 60});

  SceneObject& rewind = ui.element("RewindObject", d, {0, -260}, {600, 60});
  area.RewindObject = &rewind;
  area.RewindSlider = &ui.element("RewindSlider", &rewind, {}, {500, 30}).addComponent<Slider>();
  areaButton(ui, "ResumeRewindButton", &rewind, area, "ResumeRewind", {280, 0});
}

void buildResultPanels(UiBuilder& ui, SceneObject& canvas, PlayArea& area) {
  Panel& win = ui.panel("GameWinAlert", &canvas);
  SceneObject* w = &win.object();
  area.GameWinAlert = &win;
  area.GameWinStars = &ui.image("GameWinStars", w, "WinStars3", {0, 150}, {240, 80});
  area.GameWinTargetTimeTxt = &ui.label("GameWinTargetTimeTxt", w, "", {0, 80});
  area.GameWinBestTimeTxt = &ui.label("GameWinBestTimeTxt", w, "", {0, 40});
  area.GameWinScoreTxt = &ui.label("GameWinScoreTxt", w, "", {0, 0});
  area.GameWinCurrentTimeTxt = &ui.label("GameWinCurrentTimeTxt", w, "", {0, -40});
  area.nextBT = &areaButton(ui, "WinNextButton", w, area, "RestartClick", {150, -150}).object();
  areaButton(ui, "WinRetryButton", w, area, "RetryClick", {-150, -150});
  areaButton(ui, "WinHomeButton", w, area, "HomeClick", {0, -220});

  Panel& loss = ui.panel("GameLossAlert", &canvas);
  SceneObject* l = &loss.object();
  area.GameLossAlert = &loss;
  area.GameLossTargetTimeTxt = &ui.label("GameLossTargetTimeTxt", l, "", {0, 60});
  area.GameLossBestTimeTxt = &ui.label("GameLossBestTimeTxt", l, "", {0, 20});
  area.nextBT1 = &areaButton(ui, "LossNextButton", l, area, "NextFailedClick", {150, -150}).object();
  areaButton(ui, "LossRestartButton", l, area, "RestartClick", {-150, -150});
  areaButton(ui, "LossHomeButton", l, area, "HomeClick", {0, -220});

  Panel& offer = ui.panel("FreeUnlockAlert", &canvas);
  area.FreeUnlockAlert = &offer;
  area.FreeUnlockLevelTxt = &ui.label("FreeUnlockLevelTxt", &offer.object(), "", {0, 80});
  areaButton(ui, "UnlockFreeButton", &offer.object(), area, "UnlockFree", {0, -40});
  areaButton(ui, "CloseFreeUnlockButton", &offer.object(), area, "CloseFreeUnlock", {200, 150});

  Panel& rate = ui.panel("RateUsAlert", &canvas);
  area.RateUsAlert = &rate;
  areaButton(ui, "RateUsButton", &rate.object(), area, "RateUs", {-100, -80});
  areaButton(ui, "RateLaterButton", &rate.object(), area, "RateLaterClick", {100, -80});
}

void buildNoticePanels(UiBuilder& ui, SceneObject& canvas, PlayArea& area) {
  Panel& pause = ui.panel("PauseAlert", &canvas);
  SceneObject* p = &pause.object();
  area.PauseAlert = &pause;
  areaButton(ui, "ResumeButton", p, area, "ResumeClick", {0, 120});
  areaButton(ui, "RestartButton", p, area, "RestartClick", {0, 60});
  areaButton(ui, "HomeButton", p, area, "HomeClick", {0, 0});
  areaButton(ui, "ChooseLevelButton", p, area, "ChooseLevelClick", {0, -60});
  areaButton(ui, "ChooseSubModeButton", p, area, "ChooseSubModeClick", {0, -120});
  areaButton(ui, "RateButton", p, area, "RateUs", {-200, -200});
  areaButton(ui, "MoreGameButton", p, area, "MoreGame", {200, -200});

  area.CrashAlert = &ui.panel("CrashAlert", &canvas);
  Panel& rewind = ui.panel("RewindAlert", &canvas);
  area.RewindAlert = &rewind;
  areaButton(ui, "RewindAcceptButton", &rewind.object(), area, "ShowAddRewind", {-100, -60});
  areaButton(ui, "RewindDeclineButton", &rewind.object(), area, "CloseRewindClick", {100, -60});

  Panel& noNet = ui.panel("NoInternetAlert", &canvas);
  area.NoInternetAlert = &noNet;
  areaButton(ui, "CloseInternetButton", &noNet.object(), area, "CloseInternetAlert");
  Panel& tryAgain = ui.panel("TryAgainAlert", &canvas);
  area.TryAgainAlert = &tryAgain;
  areaButton(ui, "CloseTryAgainButton", &tryAgain.object(), area, "CloseTryAgainAlert");
  Panel& controller = ui.panel("ControllerAlert", &canvas);
  area.ControllerAlert = &controller;
  areaButton(ui, "ControllerCloseButton", &controller.object(), area, "ControllCloseClick");

  RawImage& poster = ui.image("MoreGamePoster", &canvas, "", {-420, -200}, {160, 120});
  poster.texture.reset();
  poster.object().addComponent<Button>().bind(area.object(), "PlayArea", "MoreGameURLClick");
  poster.object().setActive(false);
  area.moreGameImage = &poster;
  area.moreGameObj = &poster.object();
}

}  // namespace

ParkingIndicators buildPlayAreaUi(Scene& scene, PlayArea& area, CarCamera& carCamera) {
  UiBuilder ui(scene);
  SceneObject& canvas = ui.element("Canvas", nullptr, {}, RectTransform::kReferenceCanvas);
  ParkingIndicators parking;
  buildDrivingDisplay(ui, canvas, area, carCamera, parking);
  buildResultPanels(ui, canvas, area);
  buildNoticePanels(ui, canvas, area);
  area.StarTex = {picture("StarEmpty")};
  area.GameWinStarTex = {picture("WinStars1"), picture("WinStars2"), picture("WinStars3")};
  return parking;
}

}  // namespace vm
