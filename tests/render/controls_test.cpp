/*
 * Checks the path from the player's controls to the engine, and the summary of frame times. Key
 * names in the settings become scancode lists, and DesktopInput turns those bindings, the
 * on-screen steering value and any gamepad into driving axes. Input reaches the engine through
 * update() or handleEvent(), and the tests tick the engine before they read it back. The gamepad
 * test runs on a virtual SDL device, so it needs no hardware.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/program/Program.h"
#include "platform/settings/Settings.h"
#include "render/DesktopInput.h"
#include "render/FrameStats.h"
#include "render/KeyBindings.h"

namespace vm {
namespace {

TEST(KeyBindings, TheSettingsNameTheKeysOfEachActionAndUnknownNamesAreReported) {
  ControlsSettings controls;
  std::vector<std::string> warnings;
  const KeyBindings defaults = KeyBindings::fromSettings(controls, warnings);
  EXPECT_TRUE(warnings.empty());
  const struct {
    KeyAction action;
    std::vector<int> keys;
  } expected[] = {{KeyAction::Throttle, {SDL_SCANCODE_UP, SDL_SCANCODE_W}},
                  {KeyAction::Brake, {SDL_SCANCODE_DOWN, SDL_SCANCODE_S}},
                  {KeyAction::SteerLeft, {SDL_SCANCODE_LEFT, SDL_SCANCODE_A}},
                  {KeyAction::SteerRight, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D}},
                  {KeyAction::Handbrake, {SDL_SCANCODE_SPACE}},
                  {KeyAction::ReverseGear, {SDL_SCANCODE_R}},
                  {KeyAction::Back, {SDL_SCANCODE_ESCAPE}}};
  for (const auto& e : expected) EXPECT_EQ(defaults.keysOf(e.action), e.keys);

  // Names are split at commas and trimmed at both ends, while the space inside "Keypad 8" belongs
  // to the name. An unknown name costs only itself: the two good keys stay, in the order written.
  controls.throttleKeys = " I , Keypad 8,Nope ";
  const KeyBindings remapped = KeyBindings::fromSettings(controls, warnings);
  EXPECT_EQ(remapped.keysOf(KeyAction::Throttle), (std::vector<int>{SDL_SCANCODE_I, SDL_SCANCODE_KP_8}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "controls.throttle_keys: no key is called 'Nope'; it is left out");
  EXPECT_TRUE(remapped.bound(KeyAction::Throttle, SDL_SCANCODE_KP_8));
  EXPECT_FALSE(remapped.bound(KeyAction::Throttle, SDL_SCANCODE_UP)) << "a remapped action loses its old keys";
}

TEST(DesktopInput, SteeringSensitivityScalesTheSteeringAndTheEngineHearsOnlyChanges) {
  Program engine;
  std::vector<std::string> warnings;
  const struct {
    float sensitivity, onScreen, steer;
  } cases[] = {{1, 0.5f, 0.5f}, {1.5f, 0.5f, 0.75f}, {0.5f, -1, -0.5f}, {3, 0.5f, 1}};
  // The product is held to the range -1 to 1: 0.5 at sensitivity 1.5 gives 0.75, but 0.5 at 3
  // would be 1.5 and comes out as 1.
  for (const auto& c : cases) {
    DesktopInput input(KeyBindings::fromSettings(ControlsSettings{}, warnings), c.sensitivity);
    EXPECT_FLOAT_EQ(input.axes(engine, c.onScreen).steer, c.steer) << c.sensitivity << " x " << c.onScreen;
  }

  // Input set by another hand (the automation protocol) stands while the player's controls do not change.
  DesktopInput input(KeyBindings::fromSettings(ControlsSettings{}, warnings), 1);
  engine.input().setDriving({0.7f, 0, 0, 0});
  // Steering 0 with nothing pressed equals the state a new input starts from, so even this first
  // update hands nothing over and the 0.7 survives the tick.
  input.update(engine, 0);
  engine.tick();
  EXPECT_FLOAT_EQ(engine.input().driving().throttle, 0.7f);
  input.update(engine, 0.4f);
  engine.tick();
  EXPECT_FLOAT_EQ(engine.input().driving().steer, 0.4f);
  EXPECT_FLOAT_EQ(engine.input().driving().throttle, 0) << "a change hands on the player's whole input";
}

TEST(FrameStats, PercentilesFollowTheNearestRankRule) {
  FrameStats stats;
  EXPECT_EQ(stats.percentile(0.5), 0) << "no frames, no time";
  // Added from longest to shortest, so the percentiles cannot lean on the order of arrival. With
  // 100 frames a share of 0.95 picks rank 95, which is 95 ms; a share of 0 still picks the first
  // rank, 1 ms.
  for (int ms = 100; ms >= 1; --ms) stats.add(ms);
  const struct { double share, ms; } ranks[] = {{0.5, 50}, {0.95, 95}, {0.99, 99}, {1, 100}, {0, 1}};
  for (const auto& r : ranks) EXPECT_EQ(stats.percentile(r.share), r.ms) << r.share;
  EXPECT_EQ(stats.report(), "frames 100: median 50.00 ms, p95 95.00 ms, p99 99.00 ms, max 100.00 ms");
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

/// Hands SDL's queued events to the input, as the window does every frame.
void deliverEvents(DesktopInput& input, Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) input.handleEvent(event, engine);
}

TEST(DesktopInput, AGamepadPluggedInDrivesAndGoingAwayIsNoticed) {
  Program engine;
  std::vector<std::string> warnings;
  DesktopInput input(KeyBindings::fromSettings(ControlsSettings{}, warnings), 1);
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "Test Pad";
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  ASSERT_GE(index, 0) << SDL_GetError();
  deliverEvents(input, engine);
  ASSERT_EQ(input.gamepadCount(), 1u);

  // The virtual setters need a joystick handle, so the test opens one of its own beside the
  // input's use of the pad.
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32767);
  SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_B, 1);
  // The values set above take effect only in this update, which also queues the events that
  // deliverEvents() then drains.
  SDL_JoystickUpdate();
  deliverEvents(input, engine);
  const DrivingAxes axes = input.axes(engine, 0);
  EXPECT_FLOAT_EQ(axes.steer, -1);
  EXPECT_FLOAT_EQ(axes.throttle, 1);
  engine.tick();
  EXPECT_TRUE(engine.input().backPressed()) << "B is the back key";

  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  // The stick was never centred, so the steering of 0 below comes from dropping the pad, not from
  // a last axis event.
  deliverEvents(input, engine);
  EXPECT_EQ(input.gamepadCount(), 0u);
  EXPECT_FLOAT_EQ(input.axes(engine, 0).steer, 0);
}

}  // namespace
}  // namespace vm
