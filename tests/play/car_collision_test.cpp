/*
 * Checks the two ways a car can end a level: standing correctly on the parking place, which fills
 * a bar and wins, and touching an obstacle, which crashes it. The Parking fixture puts the car on
 * the place with a chosen heading rule, and the tests then let time pass and read the bar, the
 * notices and the panels. Collisions are tested both by handing a contact to CarCollision and by
 * really driving into a barrier.
 */
#include "PlayAreaFixture.h"

#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "vehicles/CarCollision.h"
#include "vehicles/VehicleController.h"

namespace vm::test {
namespace {

TEST(ParkingHeading, TheRuleAcceptsHeadingsStrictlyWithinItsWindow) {
  struct Case {
    int rule;
    std::vector<int> pass;
    std::vector<int> fail;
  };
  // Rule 180 needs a difference below 20 degrees, so 161 and 199 pass while 160 and 200 fail. Rule
  // 270 works alike. Rule -1 is a window around heading 0 that wraps: 330 and 30 pass, 329 and 31
  // fail. Rule 0 accepts the headings tried here from every side.
  const std::vector<Case> cases = {
      {0, {0, 90, 359}, {}},
      {180, {161, 180, 199}, {160, 200, 0}},
      {270, {251, 289}, {250, 290, 90}},
      {-1, {0, 15, 30, 330, 359}, {31, 180, 329}},
  };
  for (const Case& c : cases) {
    for (int h : c.pass) EXPECT_TRUE(CarCollision::headingPasses(c.rule, h)) << c.rule << " " << h;
    for (int h : c.fail) EXPECT_FALSE(CarCollision::headingPasses(c.rule, h)) << c.rule << " " << h;
  }
}

/// The player's car of level 1-1 standing on its parking place.
class Parking : public PlayAreaFixture {
 protected:
  // These point into the loaded scene and are null until park() has run. A further park() loads
  // the level again and refills them.
  SceneObject* car = nullptr;
  CarCollision* collision = nullptr;
  Image* bar = nullptr;

  void park(int turnAround, float heading, bool passAll = true) {
    play(1, 1, 1);
    // Written after play(), so that loading the level cannot replace the rule the test asks for.
    engine.prefs().setInt(keys::kTurnAround, turnAround);
    car = &area().playerController()->object();
    collision = car->getComponent<CarCollision>();
    bar = collision->FillBar.get();
    // One call passes one checkpoint, so the loop ends when the next index reaches the size of the
    // route. Without it the route stays unfinished and parking must not count.
    if (passAll)
      while (area().nextCheckpoint() < static_cast<int>(area().checkpoints().size())) area().EnableDisable();
    SceneObject& place = *area().parkingPlace();
    // The place may still be hidden when checkpoints were left out, so it is shown by hand.
    place.setActive(true);
    // The car is put 5 cm above the place to drop onto its springs. Its velocity is cleared below
    // so that it does not roll off the place.
    car->transform().setPosition(place.transform().position() + Vec3{0, 0.05f, 0});
    car->transform().setRotation(Quat::angleAxis(heading, Vec3::up()));
    car->getComponent<RigidBody>()->setVelocity({});
    seconds(0.3);  // settle on the springs
  }
};

TEST_F(Parking, TheBarFillsInTwoSecondsAndTheLevelIsWonOnce) {
  park(0, 90);
  // The settling time in park() already counts: 0.3 s of the 2 s is a fill of about 0.15.
  EXPECT_GT(bar->fillAmount(), 0.1f);
  EXPECT_TRUE(bar->object().parent()->activeSelf());
  // Together with the settling this makes 2.1 s, just past the time the bar needs.
  seconds(1.8);
  EXPECT_TRUE(shown(area().panels().GameWinAlert));
  EXPECT_TRUE(car->getComponent<RigidBody>()->isKinematic());
  const int stars = prefInt(keys::starKey(1, 1, 1));
  EXPECT_GE(stars, 1);
  const int level = prefInt(keys::kLevel);
  // Long enough for the bar to fill once more, so a second win would move the stored level on.
  seconds(2);
  EXPECT_EQ(prefInt(keys::kLevel), level) << "the win counts once";
  EXPECT_FALSE(bar->object().parent()->activeSelf()) << "the bar hides once the level is over";
}

TEST_F(Parking, BeforeTheLastCheckpointTheNoticeShowsAndTheBarStays) {
  park(0, 90, false);
  seconds(1);
  EXPECT_TRUE(collision->ClearCheckpoint->enabled());
  EXPECT_EQ(bar->fillAmount(), 0.0f);
  EXPECT_FALSE(shown(area().panels().GameWinAlert));
}

TEST_F(Parking, AWrongHeadingShowsTheNoticeAndTurningAwayStopsTheBar) {
  // Heading 90 lies far outside the window of rule 180, so the bar must not start at all.
  park(180, 90);
  seconds(1);
  EXPECT_TRUE(collision->TurnAround->enabled());
  EXPECT_EQ(bar->fillAmount(), 0.0f);

  park(180, 180);
  // With the settling this is about one second, half of the filling time, so the bar is well above
  // 0.3 but the level is not yet won.
  seconds(0.7);
  const float rising = bar->fillAmount();
  EXPECT_GT(rising, 0.3f);
  // Turned to a wrong heading on the spot: the bar must not go on filling.
  car->transform().setRotation(Quat::angleAxis(90, Vec3::up()));
  seconds(2);
  // The bar may hold or drop back after the turn; either is accepted as long as it does not rise.
  EXPECT_LE(bar->fillAmount(), rising);
  EXPECT_FALSE(shown(area().panels().GameWinAlert)) << "a wrong heading never wins";
}

TEST_F(Parking, InSubModeThreeCollisionsNeverCrash) {
  play(1, 3, 1);
  engine.tick();
  SceneObject& car = area().playerController()->object();
  Contact hit;
  std::string obstacle = "Obstacle";
  // The contact keeps a pointer to the tag, so the string has to live until the last collision
  // below.
  hit.otherTag = &obstacle;
  car.getComponent<CarCollision>()->OnCollisionEnter(hit);
  EXPECT_EQ(area().runningRoutines("GameCrashMethod"), 0u);
  EXPECT_FALSE(car.getComponent<RigidBody>()->isKinematic());

  // The same contact in sub-mode 1 is the counter-check: it does crash the car, so the quiet
  // result above comes from the sub-mode and not from a contact that has no effect.
  play(1, 1, 1);
  engine.tick();  // the chosen car starts in the frame after it is activated
  SceneObject& other = area().playerController()->object();
  other.getComponent<CarCollision>()->OnCollisionEnter(hit);
  EXPECT_EQ(area().runningRoutines("GameCrashMethod"), 1u);
  EXPECT_TRUE(other.getComponent<RigidBody>()->isKinematic());
}

TEST_F(Parking, DrivingIntoAnObstacleCrashesTheCar) {
  play(1, 1, 1);
  SceneObject& car = area().playerController()->object();
  SceneObject* barrier = nullptr;
  // Slot 0 holds the obstacles of level 1-1. The walk keeps the first object with the tag.
  area().obstacleSets()[0]->walk([&](SceneObject& o) {
    if (!barrier && o.compareTag("Obstacle")) barrier = &o;
  });
  ASSERT_NE(barrier, nullptr);
  // Six metres before the barrier, facing it.
  const Vec3 target = barrier->transform().position();
  const Vec3 from = target - barrier->transform().forward() * 6.0f;
  // Only x and z are taken from the barrier; the car keeps its own height so that it stays on its
  // wheels.
  car.transform().setPosition({from.x, car.transform().position().y, from.z});
  car.transform().setRotation(barrier->transform().rotation());
  engine.input().setDriving({1, 0, 0, 0});
  // The loop stops at the crash and gives up after 300 frames, so a car that misses the barrier
  // fails the test instead of hanging it.
  for (int i = 0; i < 300 && !shown(area().panels().CrashAlert); ++i) engine.tick();
  EXPECT_TRUE(shown(area().panels().CrashAlert));
  EXPECT_TRUE(car.getComponent<RigidBody>()->isKinematic());
}

}  // namespace
}  // namespace vm::test
