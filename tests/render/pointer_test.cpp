/*
 * Sends presses, drags and releases at screen positions through PointerRouter and checks what the
 * buttons, slider, pedal and on-screen steering make of them. PointerRig builds a small display in
 * SetUp and paints it once before a test touches it; its down, move and up helpers then pass the
 * shared program, painter, steering and layout along. The remaining tests need no rig: they cover
 * the tilt hint's wording and the steering prompt, whose answer is kept in the program's
 * preferences.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include "hud/TouchControl.h"
#include "menu/MenuRun.h"
#include "platform/core/Component.h"
#include "platform/core/Describe.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/program/Program.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "render/DesktopInput.h"
#include "render/OnScreenSteering.h"
#include "render/PointerRouter.h"
#include "render/SteeringPrompt.h"
#include "render/TextureCache.h"
#include "render/UiPainter.h"
#include "render/UiTestContext.h"
#include "render/VideoPanel.h"

namespace vm {

/// Counts the presses of the buttons bound to it.
class PressCounter : public Component {
  VM_COMPONENT(PressCounter)
 public:
  int presses = 0;
  void Press() { ++presses; }
};

VM_DEFINE_COMPONENT(PressCounter)
void PressCounter::describe(Describe<PressCounter>& d) {
  // The names given here are the ones the buttons bind to, so renaming "PressCounter" or "Press"
  // means changing the bind calls in SetUp too.
  d.field("presses", &PressCounter::presses).op("Press", &PressCounter::Press);
}

namespace {

/// A driving display on the reference canvas, drawn at 1032 x 600 so canvas units are pixels (y down).
struct PointerRig : ::testing::Test {
  test::UiTestContext ui;
  Program engine;
  // Refers into ui, which must therefore be declared first.
  UiPainter& painter = ui.painter;
  OnScreenSteering steering;
  PointerRouter pointer;
  CanvasLayout layout{1032, 600};
  // These three point at components living on objects of engine; the rig does not own them.
  PressCounter* counter = nullptr;
  Slider* slider = nullptr;
  TouchControl* pedal = nullptr;
  std::vector<float> heard;

  // Positions count from the middle of the parent with y up, while the screen has y down. At 1032
  // x 600 an element at (300, -200) therefore has its middle at screen (516 + 300, 300 + 200) =
  // (816, 500).
  SceneObject& element(const char* name, SceneObject* parent, Vec2 at, Vec2 size) {
    SceneObject& o = engine.createObject(name, parent);
    RectTransform& rect = o.addComponent<RectTransform>();
    rect.anchoredPosition = at;
    rect.sizeDelta = size;
    return o;
  }

  void SetUp() override {
    counter = &engine.createObject("Counter").addComponent<PressCounter>();
    SceneObject& canvas = element("Canvas", nullptr, {}, RectTransform::kReferenceCanvas);
    SceneObject& hud = element("Hud", &canvas, {}, RectTransform::kReferenceCanvas);
    hud.addComponent<Panel>(true);
    // Button: canvas (436..596, 276..324), so screen y 276..324.
    element("Bump", &hud, {}, {160, 48}).addComponent<Button>().bind(counter->object(), "PressCounter", "Press");
    slider = &element("Rewind", &hud, {0, -200}, {500, 30}).addComponent<Slider>();
    slider->setRangeWithoutNotify(0, 10);
    // Added after the range is set, so heard holds just the changes a test causes.
    slider->onValueChanged.addListener([this](float v) { heard.push_back(v); });
    // Covers screen x 776 to 856 and y 430 to 570.
    SceneObject& gas = element("Accelerator", &hud, {300, -200}, {80, 140});
    gas.addComponent<RawImage>();
    pedal = &gas.addComponent<TouchControl>();
    // A hidden panel's button lies over the visible one and must not take its press.
    SceneObject& hidden = element("Hidden", &canvas, {}, RectTransform::kReferenceCanvas);
    hidden.addComponent<Panel>(false);
    // Same place, size and counter as the visible button, so a press that reached this one would
    // show up as an extra count.
    element("Secret", &hidden, {}, {160, 48}).addComponent<Button>().bind(counter->object(), "PressCounter", "Press");
    paint();
  }

  // The background draw list has to be asked for between NewFrame and EndFrame. Nothing is
  // rendered afterwards, so ending the frame without Render is enough.
  void paint() {
    ImGui::NewFrame();
    painter.paint(engine, *ImGui::GetBackgroundDrawList(), layout, -1, -1);
    ImGui::EndFrame();
  }
  void down(float x, float y) { pointer.down(engine, painter, steering, layout, x, y); }
  // The canvas width is passed along with the position; the tilt control's pointer steering runs
  // from one edge of it to the other.
  void move(float x, float y) { pointer.moved(engine, steering, layout, x, y, 1032); }
  void up(float x, float y) { pointer.up(engine, steering, x, y); }
  // These overloads name the finger, for tests with several pointers down at once; the ones above
  // leave it to the router's default.
  void down(PointerId finger, float x, float y) { pointer.down(engine, painter, steering, layout, x, y, finger); }
  void move(PointerId finger, float x, float y) { pointer.moved(engine, steering, layout, x, y, 1032, finger); }
  void up(PointerId finger, float x, float y) { pointer.up(engine, steering, x, y, finger); }
};

// The count carries over between the three attempts, so it has to stay at 1 after the two that
// must not press.
TEST_F(PointerRig, AButtonRunsItsOperationWhenReleasedOverIt) {
  down(516, 300);
  up(520, 305);
  EXPECT_EQ(counter->presses, 1) << "one press, and none for the hidden panel's button";

  down(516, 300);
  move(900, 100);
  up(900, 100);
  EXPECT_EQ(counter->presses, 1) << "released elsewhere: no press";

  down(20, 20);
  up(516, 300);
  EXPECT_EQ(counter->presses, 1) << "went down elsewhere: no press";
}

TEST_F(PointerRig, DraggingTheSliderTellsItsListenersAsItMoves) {
  // Track from x 266 to 766 at screen y 500.
  down(266, 500);
  // The track is 500 pixels long for a range of 0 to 10: (516 - 266) / 500 * 10 = 5, and x 641
  // gives 7.5.
  move(516, 500);
  move(641, 500);
  // Far beyond the track's end at 766, so the value stops at 10. Lifting at the same place tells
  // the listeners nothing more, which keeps the count at three.
  move(2000, 500);
  up(2000, 500);
  EXPECT_NEAR(slider->value(), 10, 1e-4f);
  ASSERT_EQ(heard.size(), 3u) << "the press at the start changes nothing, so nothing is told";
  EXPECT_NEAR(heard[0], 5, 1e-4f);
  EXPECT_NEAR(heard[1], 7.5f, 1e-4f);
  EXPECT_NEAR(heard[2], 10, 1e-4f);
}

TEST_F(PointerRig, APedalIsHeldWhileThePointerIsDownOnItAndDrives) {
  ControlsSettings controls;
  std::vector<std::string> warnings;
  DesktopInput input(KeyBindings::fromSettings(controls, warnings), 1);
  down(816, 500);
  EXPECT_TRUE(pedal->pressed);
  EXPECT_EQ(input.axes(engine, 0).throttle, 1);
  // Well outside the pedal. Unlike a button, it does not care where the pointer goes or is
  // released.
  move(100, 100);
  EXPECT_TRUE(pedal->pressed) << "a pedal stays held until the pointer lifts";
  up(100, 100);
  EXPECT_FALSE(pedal->pressed);
  EXPECT_EQ(input.axes(engine, 0).throttle, 0);
}

TEST_F(PointerRig, EachOnScreenSteeringTurnsThePointerIntoSteering) {
  steering.setShown(true);
  steering.setStyle(OnScreenSteering::Style::Arrow);
  // The left arrow sits at canvas (-430, -215) from the middle: screen (86, 515).
  down(86, 515);
  EXPECT_EQ(steering.steer(), -1);
  up(86, 515);
  EXPECT_EQ(steering.steer(), 0);

  steering.setStyle(OnScreenSteering::Style::Steer);
  // The wheel's middle is at screen (146, 490): grab its top and drag a quarter turn clockwise.
  down(146, 420);
  // Both points lie 70 pixels from the wheel's middle, first straight above and then straight to
  // the right, which makes the turn 90 degrees.
  move(216, 490);
  EXPECT_NEAR(steering.steer(), 90 / OnScreenSteering::kWheelLock, 1e-3f);
  up(216, 490);
  EXPECT_EQ(steering.steer(), 0) << "let go, the wheel returns";

  steering.setStyle(OnScreenSteering::Style::Tilt);
  // No press comes first: the tilt control follows the bare pointer, with the middle of the
  // 1032-pixel width as straight ahead and the edges as full lock.
  move(516, 300);
  EXPECT_NEAR(steering.steer(), 0, 1e-3f);
  move(1032, 300);
  EXPECT_EQ(steering.steer(), 1);
  move(0, 300);
  EXPECT_EQ(steering.steer(), -1);

  // The last move left full left steering, so the zero comes from hiding the control.
  steering.setShown(false);
  EXPECT_EQ(steering.steer(), 0) << "off the driving display nothing steers";
}

// The finger numbers are arbitrary; what counts is that each press, move and lift is matched to
// the control its own finger went down on.
TEST_F(PointerRig, OneFingerSteersWhileAnotherHoldsThePedal) {
  steering.setShown(true);
  steering.setStyle(OnScreenSteering::Style::Arrow);
  down(7, 816, 500);  // the gas pedal
  down(9, 86, 515);   // the left arrow
  EXPECT_TRUE(pedal->pressed);
  EXPECT_EQ(steering.steer(), -1);
  move(7, 820, 505);
  up(7, 820, 505);
  EXPECT_FALSE(pedal->pressed);
  EXPECT_EQ(steering.steer(), -1) << "the pedal's finger lifting leaves the arrow's finger steering";
  // This hold lasts through the change of steering style until finger 7 lifts at the end of the
  // test.
  down(7, 816, 500);
  up(9, 86, 515);
  EXPECT_EQ(steering.steer(), 0);
  EXPECT_TRUE(pedal->pressed) << "the arrow's finger lifting leaves the pedal held";

  steering.setStyle(OnScreenSteering::Style::Steer);
  down(9, 146, 420);  // the wheel's top
  down(3, 516, 300);  // a button, while the wheel is held
  // The very point that would mean a quarter turn if the finger holding the wheel went there.
  move(3, 216, 490);
  EXPECT_EQ(steering.steer(), 0) << "only the finger on the wheel turns it";
  move(9, 216, 490);
  EXPECT_NEAR(steering.steer(), 90 / OnScreenSteering::kWheelLock, 1e-3f);
  // Finger 3 wandered off the button and came back. Being over it both on going down and on
  // lifting is enough for a press.
  up(3, 516, 300);
  EXPECT_EQ(counter->presses, 1) << "a second finger presses a button while the wheel is held";
  up(9, 216, 490);
  up(7, 816, 500);
  EXPECT_FALSE(pedal->pressed);
}

TEST_F(PointerRig, TiltSteersFromTheDevicesRollPastItsDeadZone) {
  steering.setShown(true);
  steering.setStyle(OnScreenSteering::Style::Tilt);
  // Steering grows evenly from 0 at the edge of the dead zone to 1 at full lock, so the midpoint
  // between the two gives 0.5. Measuring from zero roll instead would give more.
  const float half = (OnScreenSteering::kTiltDeadZone + OnScreenSteering::kTiltFullLock) / 2;
  const std::vector<std::pair<float, float>> rolls{{0, 0},
                                                   {OnScreenSteering::kTiltDeadZone, 0},
                                                   {-OnScreenSteering::kTiltDeadZone * 0.9f, 0},
                                                   {half, 0.5f},
                                                   {-half, -0.5f},
                                                   {OnScreenSteering::kTiltFullLock, 1},
                                                   {-90, -1},
                                                   {45, 1}};
  // The same control takes the rolls one after another, so each must replace the one before. The
  // last two lie beyond full lock and stop at -1 and 1.
  for (const auto& [roll, steer] : rolls) {
    steering.deviceTilted(roll);
    EXPECT_NEAR(steering.steer(), steer, 1e-4f) << roll << " degrees";
  }
  steering.deviceTilted(half);
  // The left edge gave -1 while the pointer was standing in; here the steering must keep the
  // device's 0.5.
  move(0, 300);
  EXPECT_NEAR(steering.steer(), 0.5f, 1e-4f) << "once the device reports its tilt, the pointer no longer stands in";
  steering.setShown(false);
  steering.setShown(true);
  steering.setStyle(OnScreenSteering::Style::Arrow);
  steering.deviceTilted(-90);
  EXPECT_EQ(steering.steer(), 0) << "only the Tilt control listens to the device";
}

TEST(TiltHint, SpeaksOfThePointerUntilThePlatformSaysTheDeviceTiltsOrItReportsATilt) {
  const auto hintAfter = [](bool canTilt, bool tilted) {
    // A fresh control for each call, because a reported tilt is remembered and would carry over
    // into the next case.
    OnScreenSteering steering;
    steering.setDeviceCanTilt(canTilt);
    if (tilted) steering.deviceTilted(5);
    return std::string(steering.tiltHintKey());
  };
  EXPECT_EQ(hintAfter(false, false), "play.steer.tilt_hint") << "a desktop: the pointer stands in";
  EXPECT_EQ(hintAfter(true, false), "play.steer.tilt_hint_device");
  EXPECT_EQ(hintAfter(false, true), "play.steer.tilt_hint_device") << "a tilt reported without the flag";
  for (const char* language : {"en", "de"}) {
    const TextCatalogue words = TextCatalogue::load(test::textFolder(), language);
    ASSERT_TRUE(words.has("play.steer.tilt_hint") && words.has("play.steer.tilt_hint_device")) << language;
    EXPECT_NE(words.text("play.steer.tilt_hint"), words.text("play.steer.tilt_hint_device")) << language;
  }
}

TEST_F(PointerRig, TheVideoPanelCoversTheScreenAndItsCloseButtonEndsTheVideo) {
  VideoPanel panel;
  EXPECT_FALSE(panel.pointerDown(layout, 516, 300)) << "not connected: never shown";
  VideoState video{true, 2.5};
  int closes = 0;
  // Both callbacks refer to locals of this test. The panel asks for the state anew, so clearing
  // showing in the second is what makes it let the last press through.
  panel.connect([&] { return video; },
                [&] {
                  ++closes;
                  video.showing = false;
                });
  EXPECT_TRUE(panel.pointerDown(layout, 516, 300));
  EXPECT_EQ(closes, 0) << "a press beside the close button only stops at the panel";
  // Taken from the layout instead of written as numbers, so the press finds the button's middle
  // wherever it is placed.
  const ScreenRect close = VideoPanel::closeButton(layout);
  EXPECT_TRUE(panel.pointerDown(layout, (close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2));
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(panel.pointerDown(layout, 516, 300)) << "closed: the game takes the pointer again";
}

TEST(SteeringPrompt, AsksOnceAndTheAnswerIsTheMenusControllerChoice) {
  test::UiTestContext ui;
  Program engine;
  const CanvasLayout layout(1032, 600);
  // Draws one frame of the prompt and tells whether it is still up afterwards.
  auto frame = [&](SteeringPrompt& prompt) {
    ImGui::NewFrame();
    prompt.show(engine, ui.painter, layout);
    ImGui::EndFrame();
    return prompt.showing();
  };
  SteeringPrompt off(false);
  EXPECT_FALSE(frame(off)) << "automation and screenshots are never asked";

  SteeringPrompt prompt(true);
  EXPECT_TRUE(frame(prompt));
  EXPECT_EQ(prompt.style(engine), OnScreenSteering::Style::Arrow) << "arrows until the player chooses";
  SteeringPrompt::choose(engine, OnScreenSteering::Style::Tilt);
  EXPECT_EQ(engine.prefs().getInt("Controller"), 2);
  EXPECT_FALSE(frame(prompt)) << "answered: not asked again";
  // A new prompt on the same program stands for the next run: it has nothing but the saved
  // preference to go by.
  SteeringPrompt nextRun(true);
  EXPECT_FALSE(frame(nextRun));
  EXPECT_EQ(nextRun.style(engine), OnScreenSteering::Style::Tilt);
}

TEST(SteeringPrompt, WithTheMenuUpTheAnswerIsTheMenusOwnChoiceTintedAndSent) {
  test::MenuRun run;
  // The menu has to be open before the choice is made, since this test is about the answer going
  // through it.
  ChooseMode& menu = run.open();
  SteeringPrompt::choose(*run.engine, OnScreenSteering::Style::Steer);
  EXPECT_EQ(run.pref(prefs_keys::kController), 1);
  const Color green = Color::rgba8(104, 255, 0, 255);
  // The images are indexed by the stored choice, so Steer, saved as 1, tints the second one.
  EXPECT_EQ(menu.ControllerImg[1]->color, green) << "the menu shows the choice";
  EXPECT_NE(menu.ControllerImg[0]->color, green);
  EXPECT_EQ(run.takeEvents(), std::vector<std::string>{"driving_mode/controller=Steer"});
}

}  // namespace
}  // namespace vm
