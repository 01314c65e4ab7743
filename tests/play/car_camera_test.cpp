/*
 * Loads levels through the fixture and checks what is set up around the chosen car: activation,
 * starting pose, scale, camera views and sounds. Most tests call play() with a mode, a sub-mode
 * and a level, then read the CarCamera that sits beside the PlayArea. Loading a scene replaces the
 * cars, so the tests look them up again after a further load. The driving set-up is checked twice,
 * because the engine and the recording start a moment after the car is shown.
 */
#include "PlayAreaFixture.h"

#include "menu/BGSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/RawImage.h"
#include "rewind/RewindTimeline.h"
#include "rewind/TimeKeeper.h"
#include "vehicles/CarCamera.h"
#include "vehicles/ChaseCamera.h"
#include "vehicles/ChaseCameraProfile.h"
#include "vehicles/VehicleController.h"

namespace vm::test {
namespace {

using CarCameraTest = PlayAreaFixture;

// The component shares its object with the play area, and the pointer is not checked, so call this
// only once a scene has been loaded.
CarCamera& carCamera(PlayArea& area) { return *area.object().getComponent<CarCamera>(); }

TEST_F(CarCameraTest, TheChosenCarIsActiveFollowedDrivenAndStartedAfterAFifthOfASecond) {
  play(1, 1, 4);  // "My_Car" 2
  CarCamera& cam = carCamera(area());
  ASSERT_EQ(cam.ALL_Cars.size(), 3u);
  EXPECT_FALSE(cam.ALL_Cars[0]->activeSelf());
  EXPECT_FALSE(cam.ALL_Cars[1]->activeSelf());
  EXPECT_TRUE(cam.ALL_Cars[2]->activeSelf());
  EXPECT_EQ(cam.car.get(), cam.ALL_Cars[2].get());
  EXPECT_EQ(&area().playerController()->object(), cam.ALL_Cars[2].get());
  EXPECT_TRUE(area().playerController()->semiAutomatic);
  EXPECT_EQ(engine.findObjectOfType<ChaseCamera>()->target.get(), cam.ALL_Cars[2].get());
  EXPECT_TRUE(area().carSounds());
  EXPECT_EQ(area().carSounds()->parent(), cam.ALL_Cars[2].get());
  // Straight after loading, the car is chosen and followed but not yet running; engine and
  // recording wait for the delayed start, so the timeline is still idle.
  EXPECT_FALSE(area().playerController()->engineRunning());
  EXPECT_FALSE(TimeKeeper::state(engine).isRecording);
  EXPECT_EQ(RewindTimeline::of(engine).phase(), RewindPhase::Idle);
  // The delay is 0.2 s. Checking at 0.15 s and again at 0.25 s brackets it without depending on
  // the exact frame.
  seconds(0.15);
  EXPECT_FALSE(area().playerController()->engineRunning());
  seconds(0.1);
  EXPECT_TRUE(area().playerController()->engineRunning());
  EXPECT_TRUE(TimeKeeper::state(engine).isRecording);
  EXPECT_EQ(RewindTimeline::of(engine).phase(), RewindPhase::Recording);
  // No routine left over means the start ran to its end and cannot start the engine a second time.
  EXPECT_EQ(cam.runningRoutines("StartEngine"), 0u);
}

TEST_F(CarCameraTest, CarsStartAtTheirLevelsPoseAndKeepTheScenesPoseOutsideTheTable) {
  play(2, 1, 4);
  const Transform& t = carCamera(area()).car->transform();
  EXPECT_NEAR(t.position().x, -5.96f, 1e-3f);
  EXPECT_NEAR(t.position().y, -25.84f, 1e-3f);
  EXPECT_NEAR(t.position().z, -18.31f, 1e-3f);
  // Euler angles are read back in the range 0 to 360, so -60 degrees appears as 300.
  EXPECT_NEAR(t.eulerAngles().y, 300.0f, 1e-2f) << "facing -60 degrees";
  EXPECT_NEAR(t.eulerAngles().x, 0.0f, 1e-3f);

  // Mode 4 and car 0 are written straight to the preferences before the load, since the scene
  // reads them as it starts. The car is then fetched again, because the one above belonged to the
  // previous scene.
  engine.prefs().setInt(keys::kMyCar, 0);
  engine.prefs().setInt(keys::kMode, 4);
  engine.loadScene("PlayArea");
  engine.tick();
  const Transform& kept = carCamera(area()).car->transform();
  EXPECT_NEAR(kept.position().x, 0.0f, 1e-3f) << "mode 4 leaves the car where the scene put it";
}

TEST_F(CarCameraTest, SubModeTwoShrinksEveryCar) {
  play(1, 2, 1);
  // The list also holds the inactive cars, so the scale is checked on those the player did not
  // choose.
  for (const auto& car : carCamera(area()).ALL_Cars)
    EXPECT_EQ(car->transform().localScale(), (Vec3{0.92f, 0.92f, 0.92f}));
  // A level of sub-mode 1 loaded afterwards shows that the shrinking does not carry over.
  play(1, 1, 1);
  for (const auto& car : carCamera(area()).ALL_Cars) EXPECT_EQ(car->transform().localScale(), Vec3::one());
}

TEST_F(CarCameraTest, ViewButtonsSwitchCamerasAndMarkTheChosenButton) {
  play(1, 1, 1);
  CarCamera& cam = carCamera(area());
  ChaseCamera& chase = *engine.findObjectOfType<ChaseCamera>();
  Camera& chaseView = *chase.object().getComponentInChildren<Camera>();
  // The car's own camera is the first one found directly on a child of the car; deeper descendants
  // are not searched.
  Camera* carView = nullptr;
  for (const auto& child : cam.car->children())
    if (!carView) carView = child->getComponent<Camera>();
  ASSERT_NE(carView, nullptr);
  EXPECT_FALSE(carView->enabled()) << "the level starts in the chase view";
  ASSERT_GE(cam.CameraImg.size(), 5u);
  // Green marks the chosen view and white the others. Button 4 belongs to the view the level
  // starts in.
  EXPECT_EQ(cam.CameraImg[4]->color, Color::rgba8(104, 255, 0));
  EXPECT_EQ(cam.CameraImg[0]->color, Color::white());

  // The value 360 picks the top view: no distance, a height of 5 and a pitch of 90, so the chase
  // camera looks straight down on the car.
  cam.ChangeCameraAngle(360);
  EXPECT_EQ(chase.orbitDistance, 0);
  EXPECT_EQ(chase.orbitHeight, 5);
  EXPECT_EQ(chase.orbitYaw, 270);
  EXPECT_EQ(chase.orbitPitch, 90);
  EXPECT_TRUE(chaseView.enabled());
  // The value 40 swaps to the car's own camera and leaves the orbit values of the chase camera
  // untouched.
  cam.ChangeCameraAngle(40);
  EXPECT_TRUE(carView->enabled());
  EXPECT_FALSE(chaseView.enabled());
  EXPECT_EQ(chase.orbitPitch, 90) << "the top view stays set for the next switch";

  // The value 90 returns to the chase view. Distance and height come from the car's profile, so
  // they must overwrite the 0 and 5 left by the top view.
  cam.ChangeCameraAngle(90);
  const auto& profile = *cam.car->getComponent<ChaseCameraProfile>();
  EXPECT_EQ(chase.orbitYaw, 0);
  EXPECT_EQ(chase.orbitPitch, 20);
  EXPECT_EQ(chase.viewAngle, 90);
  EXPECT_EQ(chase.orbitDistance, profile.followDistance);
  EXPECT_EQ(chase.orbitHeight, profile.followHeight);
  EXPECT_FALSE(carView->enabled());

  // Marking is a separate call from changing the angle. It has to clear the old mark as well as
  // set the new one.
  cam.ChangeCameraColor(1);
  EXPECT_EQ(cam.CameraImg[1]->color, Color::rgba8(104, 255, 0));
  EXPECT_EQ(cam.CameraImg[4]->color, Color::white());
}

TEST_F(CarCameraTest, PressingAViewButtonMarksThatButtonAlone) {
  play(1, 1, 1);
  CarCamera& cam = carCamera(area());
  ASSERT_GE(cam.CameraImg.size(), 5u);
  // Every press follows a different mark, first the initial one on button 4 and then 1 and 0, so a
  // mark that is not cleared shows up as a second green button.
  for (std::size_t pressed : {std::size_t{1}, std::size_t{0}, std::size_t{3}}) {
    Button* button = cam.CameraImg[pressed]->object().getComponent<Button>();
    ASSERT_NE(button, nullptr);
    std::string error;
    ASSERT_TRUE(button->press(&error)) << error;
    for (std::size_t i = 0; i < cam.CameraImg.size(); ++i)
      EXPECT_EQ(cam.CameraImg[i]->color, i == pressed ? Color::rgba8(104, 255, 0) : Color::white())
          << "pressed " << pressed << ", button " << i;
  }
}

TEST_F(CarCameraTest, TheMenuMusicStopsAndCarSoundsFollowTheEffectsSetting) {
  // This scene supplies a BGSound with its two sources. The pointer fetched below is used after
  // play() has loaded other scenes, so the test relies on the object outliving its own scene.
  engine.registerScene("WithSound", [](Scene& s) {
    SceneObject& forSound = s.createObject("ForSound");
    BGSound& bg = forSound.addComponent<BGSound>();
    bg.BG_Sound = &s.createObject("Music", &forSound).addComponent<AudioSource>();
    bg.BT_Sound = &s.createObject("Click", &forSound).addComponent<AudioSource>();
  });
  engine.loadScene("WithSound");
  engine.tick();
  BGSound* bg = BGSound::Instance(engine);
  ASSERT_NE(bg, nullptr);
  for (int effects : {0, 1}) {
    // The music is started again in each pass, so stopping it is tested with the effects off and
    // with them on.
    bg->Play_BG_Sound();
    engine.prefs().setInt(keys::kSoundImage1, effects);
    play(1, 1, 1);
    EXPECT_FALSE(bg->BG_Sound->isPlaying());
    EXPECT_EQ(area().carSounds()->activeSelf(), effects == 1);
  }
}

}  // namespace
}  // namespace vm::test
