/*
 * Plays keyframed clips on scene objects and checks the result after set stretches of engine time.
 * A clip holds a name, a length in seconds, a loop flag and tracks, each pairing a target and
 * property with timed values. Play applies the first frame at once, and running the engine then
 * moves the clip on by the game's scaled time.
 */
#include <gtest/gtest.h>

#include "platform/program/Program.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"

namespace vm {
namespace {

/// A settings window that slides in from the left over half a second while its panel shows, and back out.
struct SlidingPanel {
  // Must stay the first member: members are initialised in the order they are declared, and those
  // below create their objects through the engine and through each other.
  Program engine;
  SceneObject& canvas = engine.createObject("SettingAlert");
  Panel& panel = canvas.addComponent<Panel>(false);
  SceneObject& window = engine.createObject("Window", &canvas);
  RectTransform& rect = window.addComponent<RectTransform>();
  Animation& animation = canvas.addComponent<Animation>();

  SlidingPanel() {
    animation.addClip({"Setting",
                       0.5f,
                       false,
                       {{"", AnimatedProperty::Shown, {{0, {1, 0, 0}}}},
                        {"Window", AnimatedProperty::AnchoredPosition, {{0, {-600, 0, 0}}, {0.5f, {0, 0, 0}}}}}});
    // The hide key sits at 0.5 s, not at the start, so the panel stays visible while its window
    // slides out.
    animation.addClip({"SettingClose",
                       0.5f,
                       false,
                       {{"Window", AnimatedProperty::AnchoredPosition, {{0, {0, 0, 0}}, {0.5f, {-600, 0, 0}}}},
                        {"", AnimatedProperty::Shown, {{0.5f, {0, 0, 0}}}}}});
  }
  void runFor(double seconds) { engine.runFor(seconds); }
};

TEST(Animation, AClipShowsAndMovesItsObjectsOverTime) {
  SlidingPanel p;
  p.engine.tick();
  p.animation.Play("Setting");
  // The first frame of the clip applies at once.
  EXPECT_TRUE(p.panel.shown());
  EXPECT_EQ(p.rect.anchoredPosition.x, -600);
  EXPECT_TRUE(p.animation.isPlaying());
  EXPECT_EQ(p.animation.clipName(), "Setting");

  p.runFor(0.25);
  // Half of the 0.5 s has passed, so the position is halfway from -600 to 0.
  EXPECT_NEAR(p.rect.anchoredPosition.x, -300, 1);
  p.runFor(0.3);
  // 0.55 s in all is past the clip's end, so the last key's value holds and playing stops.
  EXPECT_EQ(p.rect.anchoredPosition.x, 0);
  EXPECT_FALSE(p.animation.isPlaying());

  p.animation.Play("SettingClose");
  p.runFor(0.4);
  EXPECT_TRUE(p.panel.shown()) << "the hide key is at the end of the clip";
  p.runFor(0.2);
  EXPECT_FALSE(p.panel.shown());
  EXPECT_EQ(p.rect.anchoredPosition.x, -600);
}

TEST(Animation, APausedGameHoldsItsAnimations) {
  SlidingPanel p;
  p.animation.Play("Setting");
  // Play has already put the window at -600. With a time scale of 0 the second that follows adds
  // nothing to the clip, which still counts as playing.
  p.engine.time().setTimeScale(0);
  p.runFor(1);
  EXPECT_TRUE(p.animation.isPlaying());
  EXPECT_EQ(p.rect.anchoredPosition.x, -600);
  p.engine.time().setTimeScale(1);
  p.runFor(0.6);
  EXPECT_EQ(p.rect.anchoredPosition.x, 0);
}

TEST(Animation, AnUnknownClipIsAWarningAndChangesNothing) {
  SlidingPanel p;
  auto log = std::make_shared<CaptureLogSink>();
  p.engine.log().addSink(log);
  p.animation.Play("Open");
  EXPECT_FALSE(p.animation.isPlaying());
  EXPECT_FALSE(p.panel.shown());
  // The warning names the object that carries the animation, not the target of a track.
  EXPECT_TRUE(log->contains("animation clip 'Open' of 'SettingAlert' cannot be played: no such clip"));
}

TEST(Animation, ALoopingClipActivatesAndDeactivatesAChildOverAndOver) {
  Program engine;
  SceneObject& blinker = engine.createObject("Blinker");
  SceneObject& light = engine.createObject("Light", &blinker);
  Animation& animation = blinker.addComponent<Animation>();
  // A one-second loop that switches the child on at 0 and off at 0.5 s.
  animation.addClip({"Blink", 1, true, {{"Light", AnimatedProperty::Active, {{0, {1, 0, 0}}, {0.5f, {0, 0, 0}}}}}});
  animation.Play("Blink");
  EXPECT_TRUE(light.activeSelf());
  engine.runFor(0.75);
  EXPECT_FALSE(light.activeSelf());
  // 0.75 + 0.5 = 1.25 s, which wraps round to 0.25 s of the second pass, where the light is on
  // again.
  engine.runFor(0.5);
  EXPECT_TRUE(light.activeSelf());
  EXPECT_TRUE(animation.isPlaying());
}

}  // namespace
}  // namespace vm
