/*
 * Exercises the buttons and panels of a running level: pause and resume, the back key, the ways to
 * the menu, the gear button, the steering choice and the store link. Most tests load a level, call
 * the click method a button would call and read the panels, the time scale and the stored
 * preferences. Pausing is the delicate part, because the panel opens at once while the freeze
 * follows later and must be dropped if the player resumes or leaves first.
 */
#include "PlayAreaFixture.h"

#include "menu/ChooseMode.h"
#include "menu/ChooseModeState.h"
#include "platform/audio/AudioMixer.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "vehicles/VehicleController.h"

namespace vm::test {
namespace {

using PlayAreaControls = PlayAreaFixture;

TEST_F(PlayAreaControls, PauseFreezesTheGameAfterAThirdOfASecondAndResumeThaws) {
  play(1, 1, 1);
  area().PauseClick();
  EXPECT_TRUE(shown(area().PauseAlert));
  // The sound is silenced at once and does not wait for the freeze.
  EXPECT_EQ(AudioMixer::of(engine).volume(), 0.0f);
  const float before = area().TimerCounter;
  // The freeze comes 0.3 s after the click. At 0.25 s the level still runs, and at 0.35 s it
  // stands still, with the timer having moved by only about 0.3.
  seconds(0.25);
  EXPECT_EQ(engine.time().timeScale(), 1.0) << "the level runs on under the pause panel";
  seconds(0.1);
  EXPECT_EQ(engine.time().timeScale(), 0.0);
  const float frozen = area().TimerCounter;
  EXPECT_NEAR(frozen - before, 0.3f, 0.02f);
  // Frames go on being run with the time scale at 0, so an unchanged timer shows that the level
  // itself is frozen.
  seconds(1);
  EXPECT_EQ(area().TimerCounter, frozen);

  area().ResumeClick();
  EXPECT_FALSE(shown(area().PauseAlert));
  EXPECT_EQ(engine.time().timeScale(), 1.0);
  EXPECT_EQ(AudioMixer::of(engine).volume(), 1.0f);
}

// The back key (Escape on the desktop) pauses a level being driven and
// resumes a paused one; over a crash or a result it does nothing.
TEST_F(PlayAreaControls, TheBackKeyPausesWhileDrivingResumesThePauseAndLeavesResultsAlone) {
  // The press takes effect when the next frame reads the input, hence the tick.
  auto pressBack = [&] {
    engine.input().pressBack();
    engine.tick();
  };
  play(1, 1, 1);
  pressBack();
  EXPECT_TRUE(shown(area().PauseAlert));
  seconds(0.5);
  EXPECT_EQ(engine.time().timeScale(), 0.0);
  pressBack();
  EXPECT_FALSE(shown(area().PauseAlert));
  EXPECT_EQ(engine.time().timeScale(), 1.0);
  EXPECT_EQ(AudioMixer::of(engine).volume(), 1.0f);
  // Longer than the freeze delay, so a freeze that was still pending would strike here.
  seconds(0.5);
  EXPECT_EQ(engine.time().timeScale(), 1.0) << "the freeze of the pause was dropped";

  // Each case pairs a way to end the level with the panel it opens, given as a pointer to member
  // because the play area is a new object after each load.
  struct Case {
    const char* what;
    void (*end)(PlayArea&);
    Ref<Panel> PlayArea::*panel;
  };
  for (const Case& c :
       {Case{"won", [](PlayArea& a) { a.GameWinMethod(); }, &PlayArea::GameWinAlert},
        Case{"lost", [](PlayArea& a) { a.GameLossMethod(); }, &PlayArea::GameLossAlert},
        Case{"crashed", [](PlayArea& a) { ASSERT_TRUE(a.startRoutine("GameCrashMethod")); }, &PlayArea::CrashAlert}}) {
    play(1, 1, 1);
    c.end(area());
    pressBack();
    EXPECT_TRUE(shown(area().*c.panel)) << c.what;
    EXPECT_FALSE(shown(area().PauseAlert)) << c.what;
  }
}

TEST_F(PlayAreaControls, AResumeWithinTheFreezeDelayCancelsTheFreeze) {
  play(1, 1, 1);
  area().PauseClick();
  // The resume comes after 0.1 s, well before the freeze is due. The second that follows passes
  // the moment when it would have struck.
  seconds(0.1);
  area().ResumeClick();
  seconds(1);
  EXPECT_EQ(engine.time().timeScale(), 1.0) << "the game must not freeze with the pause panel hidden";
}

TEST_F(PlayAreaControls, LeavingTheSceneCancelsAPendingFreeze) {
  play(1, 1, 1);
  area().PauseClick();
  area().RestartClick();
  // The time scale belongs to the engine and not to the scene, so a freeze left pending would stop
  // the loading scene that follows.
  seconds(1);
  EXPECT_EQ(engine.time().timeScale(), 1.0);
  EXPECT_EQ(engine.loadedSceneNames().front(), "Loading");
}

TEST_F(PlayAreaControls, TheWaysBackToTheMenuChooseItsPanel) {
  // An almost empty menu is enough here, as the test reads only the scene's name and the panel
  // number left for it.
  engine.registerScene("ChooseMode", [](Scene& s) { s.createObject("Menu"); });
  for (auto [op, panel] : {std::pair{"HomeClick", 1}, {"ChooseSubModeClick", 2}, {"ChooseLevelClick", 3}}) {
    play(1, 1, 2);
    // A paused level is imitated by stopping the time. The way out has to start it again, or the
    // menu would open frozen.
    engine.time().setTimeScale(0);
    ASSERT_TRUE(area().call(op));
    // The panel number is stored before the scene changes, so it can be read ahead of the tick
    // that loads the menu.
    EXPECT_EQ(engine.classState<ChooseModeState>().ModeSelectNo, panel);
    EXPECT_EQ(engine.time().timeScale(), 1.0);
    engine.tick();
    EXPECT_EQ(engine.loadedSceneNames().front(), "ChooseMode") << op;
    // Going back must not disturb the stored level.
    EXPECT_EQ(prefInt(keys::kLevel), 2);
  }
}

TEST_F(PlayAreaControls, TheGearButtonTogglesBetweenDriveAndReverseByItsPivot) {
  play(1, 1, 1);
  RectTransform& rect = *area().GearButton->object().getComponent<RectTransform>();
  VehicleController& car = *area().PlayerController;
  // Neutral is set by hand before each of these two clicks, to show that shifting either way takes
  // the car out of it.
  car.inNeutral = true;
  area().GearClick();
  // The pivot is itself the memory of the gear. One click sets its height to 1.5, the next to
  // -0.5, and an unknown pivot such as 0.3 also leads to -0.5.
  EXPECT_EQ(rect.pivot, (Vec2{0.125f, 1.5f}));
  EXPECT_TRUE(car.semiAutomatic);
  EXPECT_FALSE(car.inNeutral);
  car.inNeutral = true;
  area().GearClick();
  EXPECT_EQ(rect.pivot, (Vec2{0.125f, -0.5f}));
  EXPECT_FALSE(car.inNeutral);
  rect.pivot = {0.3f, 0.3f};
  area().GearClick();
  EXPECT_EQ(rect.pivot, (Vec2{0.125f, -0.5f})) << "any other pivot counts as reverse";
}

TEST_F(PlayAreaControls, TheControlsPanelChoosesTheOnScreenSteeringTheMenuChooses) {
  const Color green = Color::rgba8(104, 255, 0, 255);
  const Color white = Color::rgba8(255, 255, 255, 255);
  // Gives one digit per picture, 1 where it has the given colour. Choice 2 of three reads "001",
  // so one comparison covers the whole row and a failure prints the pattern.
  auto marks = [](const std::vector<Ref<RawImage>>& pictures, Color chosen) {
    std::string out;
    for (const Ref<RawImage>& p : pictures) out += p->color == chosen ? '1' : '0';
    return out;
  };
  engine.prefs().setInt(keys::kController, 2);
  play(1, 1, 1);
  area().ControllClick();
  ASSERT_EQ(area().ControllerImg.size(), 3u);
  EXPECT_EQ(marks(area().ControllerImg, green), "001") << "the panel opens on the stored choice";

  // The wheel's picture is a button, as in the menu.
  ASSERT_TRUE(area().ControllerImg[1]->object().getComponent<Button>()->press());
  EXPECT_EQ(prefInt(keys::kController), 1);
  EXPECT_EQ(marks(area().ControllerImg, green), "010");
  // Asking for white as well proves that the other two were reset, and not merely left in some
  // colour other than green.
  EXPECT_EQ(marks(area().ControllerImg, white), "101");
  // Valid choices are 0 to 2, one for each picture. The numbers tried lie just below, just above
  // and further out.
  for (int notAChoice : {-1, 3, 7}) area().ChangeController(notAChoice);
  EXPECT_EQ(prefInt(keys::kController), 1) << "a number that is no choice changes nothing";
  EXPECT_EQ(marks(area().ControllerImg, green), "010");

  // The menu's pictures are marked from the stored preference, which is how a choice made in the
  // level reaches it.
  engine.loadScene("ChooseMode");
  engine.tick();
  ChooseMode* menu = ChooseMode::instance(engine);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(marks(menu->ControllerImg, green), "010") << "the menu shows the choice made in the level";
}

TEST_F(PlayAreaControls, PanelsOpenAndCloseAndTheStoreLinksOpenOnlyValidLinks) {
  play(1, 1, 1);
  area().ControllClick();
  EXPECT_TRUE(shown(area().ControllerAlert));
  area().ControllCloseClick();
  EXPECT_FALSE(shown(area().ControllerAlert));

  // The cast relies on the fixture having installed the recording opener, which notes links
  // instead of opening them.
  auto& links = static_cast<RecordingLinkOpener&>(*engine.services().links);
  area().moreGameURL = "https://store.example.com/app";
  area().MoreGameURLClick();
  area().moreGameURL = "file:///etc/passwd";
  area().MoreGameURLClick();
  // The list is compared after both clicks, so the refused file link must have left no entry.
  EXPECT_EQ(links.opened(), std::vector<std::string>{"https://store.example.com/app"});
  EXPECT_FALSE(area().moreGameObj->activeSelf()) << "no poster without a cross-promotion list";
}

}  // namespace
}  // namespace vm::test
