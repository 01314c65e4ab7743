/*
 * Follows a level from a crash to its outcome: a notice of 1.5 s, then either the offer of a
 * rewind or the loss of the level. Most tests start the crash routine directly, wait 1.6 s to get
 * past the notice and then accept or decline. The rewind tests also follow the recorders of the
 * player's car and of the AI car, which have to freeze, play back and resume together. Other tests
 * check that the notice names the thing that was hit, in words found in the text catalogues.
 */
#include "PlayAreaFixture.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "platform/physics/RigidBody.h"
#include "platform/services/RewardedVideoSimulator.h"
#include "platform/services/Services.h"
#include "platform/text/TextCatalogue.h"
#include "platform/ui/Caption.h"
#include "platform/ui/Slider.h"
#include "rewind/RewindTimeline.h"
#include "rewind/TimeKeeper.h"
#include "rewind/TimeKeeper_AI.h"
#include "scenes/LevelLayout.h"
#include "state/LevelTable.h"
#include "state/Tags.h"
#include "support/ScriptFields.h"
#include "vehicles/AICarDriving.h"
#include "vehicles/CarCollision.h"
#include "vehicles/Crashable.h"
#include "vehicles/VehicleController.h"

namespace vm::test {
namespace {

using CrashFlow = PlayAreaFixture;

/// Starts the crash routine the way the car's collision component does.
void crash(PlayArea& area) { ASSERT_TRUE(area.startRoutine("GameCrashMethod")); }

TEST_F(CrashFlow, ACrashWithARewindLeftFreezesTheLevelAndOffersTheRewindAfterTheNotice) {
  play(1, 1, 1);
  // The engine and the recording start 0.2 s into the level, so after a second there is a
  // recording for the crash to stop.
  seconds(1);
  PlayArea& a = area();
  crash(a);
  EXPECT_TRUE(a.gameOver());
  EXPECT_TRUE(shown(a.panels().CrashAlert));
  EXPECT_FALSE(shown(a.panels().PlayAreaAlert));
  EXPECT_FALSE(a.playerController()->inputEnabled);
  EXPECT_FALSE(TimeKeeper::state(engine).isRecording);
  ASSERT_EQ(a.rewoundTraffic().size(), 1u);
  TimeKeeper_AI& recorder = *a.rewoundTraffic()[0];
  EXPECT_FALSE(recorder.isRecording);
  // The AI car is stopped twice over: its driving no longer runs, and its body is kinematic so
  // that physics cannot push it on.
  EXPECT_FALSE(recorder.object().getComponent<AICarDriving>()->isRunnable());
  EXPECT_TRUE(recorder.object().getComponent<RigidBody>()->isKinematic());
  const float frozenAt = a.elapsed();

  // The two waits give 1.4 s and 1.55 s, on either side of the notice's 1.5 s.
  seconds(1.4);
  EXPECT_TRUE(shown(a.panels().CrashAlert));
  seconds(0.15);
  EXPECT_FALSE(shown(a.panels().CrashAlert));
  EXPECT_TRUE(shown(a.panels().RewindAlert));
  // The rewind is used up when it is offered, not when it is accepted, so declining does not give
  // it back.
  EXPECT_EQ(a.rewindsLeft(), 0);
  EXPECT_EQ(a.elapsed(), frozenAt) << "the clock stands still while frozen";
}

TEST_F(CrashFlow, TwoCollisionsDuringTheNoticeGiveOneOfferAndUseOneRewind) {
  play(2, 4, 1);
  PlayArea& a = area();
  crash(a);
  seconds(0.5);
  // A second notice of its own would last until 2.0 s. At 1.7 s the offer is open and no routine
  // is running, so the second crash added nothing.
  crash(a);
  seconds(1.2);
  EXPECT_TRUE(shown(a.panels().RewindAlert));
  EXPECT_EQ(a.rewindsLeft(), 9999);
  EXPECT_EQ(a.runningRoutines("GameCrashMethod"), 0u);
  // The further second would reveal a late second offer, which would bring the count down to 9998.
  seconds(1);
  EXPECT_EQ(a.rewindsLeft(), 9999);
}

TEST_F(CrashFlow, WithoutARewindLeftTheClockRunsDuringTheNoticeAndTheLevelIsLost) {
  play(1, 2, 1);
  PlayArea& a = area();
  // The count is set by field name, so a renamed field has to be changed here too.
  setScriptField(a, "OneTimeRewind", 0);
  crash(a);
  // With nothing to rewind to, the level is not frozen. The game counts as over only when the
  // notice ends, and until then the clock runs.
  EXPECT_FALSE(a.gameOver());
  EXPECT_FALSE(a.carSounds()->activeSelf());
  const float at = a.elapsed();
  seconds(1.0);
  EXPECT_GT(a.elapsed(), at + 0.9f);
  // This makes 1.6 s in all, just past the notice, so the loss panel has replaced it.
  seconds(0.6);
  EXPECT_TRUE(shown(a.panels().GameLossAlert));
  EXPECT_FALSE(shown(a.panels().CrashAlert));
  EXPECT_TRUE(a.gameOver());
}

/// The game's text catalogue of `language`, from the source tree.
TextCatalogue catalogue(const char* language) {
  return TextCatalogue::load(std::filesystem::path(VELMARSH_SOURCE_DIR) / "assets" / "text", language);
}

/// Lets the player's car touch `other` the way the physics reports a collision.
void touch(PlayArea& area, SceneObject& other) {
  // Only the object and its tag are filled in. The tag is a pointer into the other object, which
  // must stay alive during the call.
  Contact hit;
  hit.otherObject = &other;
  hit.otherTag = &other.tag();
  area.playerController()->object().getComponent<CarCollision>()->OnCollisionEnter(hit);
}

// Traffic is missing here because AI cars are found by their tag and not by a Crashable kind; it
// is added to the set further down.
constexpr const char* kWanted[] = {"wall", "pillar", "cone", "parked_car", "barrier"};

TEST_F(CrashFlow, TheNoticeSaysWhatWasHitAndWhatComesNext) {
  // The scene's own things: the walls and pillars of the car park, a level's cones and parked cars, traffic.
  const auto thingOfKind = [this](const std::string& kind) -> SceneObject* {
    if (kind == "traffic") {
      const auto traffic = engine.findAllWithTag(tags::kAICar);
      return traffic.empty() ? nullptr : traffic.front();
    }
    for (Crashable* thing : engine.findObjectsOfType<Crashable>())
      if (thing->kind == kind) return &thing->object();
    // A null result is left to the caller, which asserts on it with the kind in its trace.
    return nullptr;
  };
  // The first level of mode 2 that has every kind of thing, so the test follows the levels' dressing.
  const auto kindsOfLevel = [this](int level) {
    // Loading the level destroys the objects of the one before, so the result holds copies of the
    // names and no pointers.
    play(2, 1, level);
    std::set<std::string> kinds = {"traffic"};
    for (Crashable* thing : engine.findObjectsOfType<Crashable>()) kinds.insert(thing->kind);
    return kinds;
  };
  const auto hasEveryKind = [](const std::set<std::string>& kinds) {
    return std::all_of(std::begin(kWanted), std::end(kWanted), [&](const char* kind) { return kinds.count(kind) > 0; });
  };
  // The search begins at level 1 and stops at the first level that has everything, or at the last
  // level of the mode, where the assertion then fails.
  int level = 1;
  std::set<std::string> kinds = kindsOfLevel(level);
  while (!hasEveryKind(kinds) && level < kLevelsPerMode) kinds = kindsOfLevel(++level);
  ASSERT_TRUE(hasEveryKind(kinds))
      << "a level of mode 2 and its car park have walls, pillars, cones, parked cars and barriers";

  const TextCatalogue english = catalogue("en");
  std::set<std::string> said;
  for (const std::string& kind : kinds)
    for (int rewindsLeft : {1, 0}) {
      SCOPED_TRACE(kind + ", rewinds left " + std::to_string(rewindsLeft));
      // The level is loaded afresh for each kind and each rewind count, because a crash leaves the
      // play area in a state that would colour the next case.
      play(2, 1, level);
      PlayArea& a = area();
      setScriptField(a, "OneTimeRewind", rewindsLeft);
      SceneObject* thing = thingOfKind(kind);
      ASSERT_NE(thing, nullptr);
      touch(a, *thing);
      // One frame lets the crash put up its notice; the words are then read while it is still
      // showing.
      engine.tick();
      ASSERT_TRUE(shown(a.panels().CrashAlert));
      // Most kinds become part of the key, so a cone gives "play.crash.hit_cone". Traffic uses the
      // words for a car, and a box those for an obstacle in general.
      const std::string expected = kind == "traffic" ? "play.crash.hit_car"
                                   : kind == "box"   ? "play.crash.hit_obstacle"
                                                     : "play.crash.hit_" + kind;
      EXPECT_EQ(a.panels().CrashWhat->key, expected);
      EXPECT_TRUE(english.has(a.panels().CrashWhat->key));
      EXPECT_EQ(a.panels().CrashNext->key, rewindsLeft ? "play.crash.next_rewind" : "play.crash.next_loss");
      // Both rewind counts add the same sentence, which the set keeps once. Its size therefore
      // equals the number of kinds only if no two kinds share their words.
      said.insert(english.text(a.panels().CrashWhat->key));
    }
  EXPECT_EQ(said.size(), kinds.size()) << "each kind of thing is named in words of its own";
}

TEST_F(CrashFlow, EveryKindOfObstacleHasWordsInEveryLanguage) {
  for (const char* language : {"en", "de"}) {
    const TextCatalogue words = catalogue(language);
    for (ObstacleKind kind : kObstacleKinds) {
      const std::string key = PlayAreaPanels::crashWordsKey(tags::kObstacle, std::string(obstacleKindName(kind)));
      EXPECT_TRUE(words.has(key)) << language << ": " << key;
      // Comparing the two truth values checks both directions: a box must get the general words,
      // and no other kind may fall back to them.
      EXPECT_EQ(key == "play.crash.hit_obstacle", kind == ObstacleKind::Box) << obstacleKindName(kind);
    }
    // An obstacle without a kind still gets a sentence, the general one.
    EXPECT_EQ(PlayAreaPanels::crashWordsKey(tags::kObstacle, ""), "play.crash.hit_obstacle");
  }
}

TEST_F(CrashFlow, SubModeTwoGivesOneFreeRewindThenLoses) {
  play(1, 2, 1);
  PlayArea& a = area();
  crash(a);
  seconds(1.6);
  // In this sub-mode accepting starts the rewind directly, with no network check or video to set
  // up first.
  a.ShowAddRewind();
  EXPECT_TRUE(TimeKeeper::state(engine).isRewinding) << "a free rewind starts at once";
  EXPECT_TRUE(a.controlsShown());
  seconds(0.5);
  a.ResumeRewind();
  EXPECT_FALSE(a.gameOver());
  // The one rewind was spent on the first crash, so the same wait now ends in the loss panel
  // without an offer.
  crash(a);
  seconds(1.6);
  EXPECT_FALSE(shown(a.panels().RewindAlert));
  EXPECT_TRUE(shown(a.panels().GameLossAlert));
}

TEST_F(CrashFlow, APaidRewindNeedsTheNetworkAndStoresItsRequest) {
  play(1, 1, 1);
  PlayArea& a = area();
  crash(a);
  seconds(1.6);
  // Without a network the request must be turned down before it is stored, so the preference stays
  // 0 and the player can try again.
  engine.services().network.set(NetworkReachability::NotReachable);
  a.ShowAddRewind();
  EXPECT_TRUE(shown(a.panels().NoInternetAlert));
  EXPECT_TRUE(shown(a.panels().RewindAlert)) << "the offer stays";
  EXPECT_EQ(prefInt(keys::kRewind), 0);
  a.CloseInternetAlert();
  EXPECT_FALSE(shown(a.panels().NoInternetAlert));

  // Carrier data counts as a connection just as well, so the request is stored and the video is
  // shown.
  engine.services().network.set(NetworkReachability::ViaCarrierData);
  a.ShowAddRewind();
  EXPECT_EQ(prefInt(keys::kRewind), 1);
  EXPECT_FALSE(TimeKeeper::state(engine).isRewinding) << "the rewind waits for the video's reward";
  // A cast to a reference throws if the service is of another type, so the test relies on the
  // fixture using the simulator.
  EXPECT_TRUE(dynamic_cast<RewardedVideoSimulator&>(*engine.services().ads).view().showing)
      << "the play scene started alone has its rewarded-video hub";
  EXPECT_FALSE(log->contains("no rewarded-video hub for Show_R"));
}

TEST_F(CrashFlow, DecliningTheOfferLosesTheLevel) {
  play(1, 3, 1);
  PlayArea& a = area();
  crash(a);
  seconds(1.6);
  // Declining closes the offer and leads straight to the loss, without another notice.
  a.CloseRewindClick();
  EXPECT_FALSE(shown(a.panels().RewindAlert));
  EXPECT_TRUE(shown(a.panels().GameLossAlert));
  EXPECT_EQ(a.rewindsLeft(), 0);
}

TEST_F(CrashFlow, ARewindFromAFullWindowCarriesEveryCarBackAndResumesWithAFreshWindow) {
  play(1, 2, 1);
  PlayArea& a = area();
  SceneObject& car = a.playerController()->object();
  engine.input().setDriving({1, 0, 0, 0});
  seconds(4);  // the engine starts after 0.2 s; more than 200 frames fill both windows
  TimeKeeperState& keeper = TimeKeeper::state(engine);
  ASSERT_TRUE(keeper.isRecording);
  // The window holds 200 samples, and both recorders must be full for the indices below to come
  // out as stated.
  ASSERT_EQ(keeper.indexVal, 200);
  TimeKeeper_AI& ai = *a.rewoundTraffic()[0];
  ASSERT_EQ(ai.indexVal, 200);
  // The positions are copied now, because the rewind moves the same transforms that they are
  // compared with later.
  const Vec3 aiBefore = ai.object().transform().position();
  const Vec3 carBefore = car.transform().position();

  RewindTimeline& timeline = RewindTimeline::of(engine);
  EXPECT_EQ(timeline.phase(), RewindPhase::Recording);
  crash(a);
  EXPECT_EQ(timeline.phase(), RewindPhase::Frozen);
  seconds(1.6);
  // Reading the clock after the notice is as good as reading it at the crash, since it stands
  // still while the level is frozen.
  const float clockAtCrash = a.elapsed();
  a.ShowAddRewind();
  EXPECT_EQ(timeline.phase(), RewindPhase::AutomaticRewind);
  EXPECT_TRUE(ai.object().getComponent<AICarDriving>()->isRewinding()) << "the AI car is carried";
  // Of 200 samples the newest has index 199, where playback begins. It runs back to index 99, half
  // the window, and the rest is left to the slider.
  EXPECT_EQ(keeper.indexVal, 199);
  EXPECT_EQ(keeper.rewindTill, 99);
  EXPECT_EQ(a.rewindSlider()->minValue(), 1);
  EXPECT_EQ(a.rewindSlider()->maxValue(), 199);
  // The AI car has the same target as the player's car, so both arrive at the same moment of the
  // past.
  EXPECT_EQ(ai.rewindTill, 99);
  // Long enough for the playback to reach its target and stop there by itself.
  seconds(2.5);
  EXPECT_FALSE(keeper.isRewinding) << "the playback holds at half the window";
  EXPECT_LE(keeper.indexVal, 99);
  EXPECT_GT(distance(car.transform().position(), carBefore), 1.0f) << "the player's car went back";
  EXPECT_GT(distance(ai.object().transform().position(), aiBefore), 0.5f) << "the AI car went back";

  // Scrubbing to the oldest sample carries both cars there together.
  a.rewindSlider()->setValue(1);
  EXPECT_EQ(timeline.phase(), RewindPhase::Scrubbing);
  // The slider starts at 1 and the samples at 0, so its lowest value lands on index 0, the oldest
  // sample.
  EXPECT_EQ(keeper.indexVal, 0);
  EXPECT_EQ(ai.indexVal, 0) << "the AI car follows the player's cursor";

  a.ResumeRewind();
  EXPECT_EQ(timeline.phase(), RewindPhase::Resumed);
  EXPECT_FALSE(ai.object().getComponent<RigidBody>()->isKinematic());
  EXPECT_FALSE(ai.object().getComponent<AICarDriving>()->isRewinding());
  // Exactly one check must run: none would leave a stuck car unnoticed, and two would mean the
  // resume had started it twice.
  EXPECT_EQ(ai.object().getComponent<AICarDriving>()->runningRoutines("AccidentCheck"), 1u)
      << "the stand-still check runs again";
  // The window is emptied before recording goes on, so a later crash cannot rewind past the point
  // of this resume.
  EXPECT_EQ(keeper.indexVal, 0);
  EXPECT_TRUE(keeper.isRecording);
  EXPECT_FALSE(a.gameOver());
  EXPECT_TRUE(a.playerController()->inputEnabled);
  EXPECT_FALSE(car.getComponent<RigidBody>()->isKinematic());
  EXPECT_TRUE(ai.object().getComponent<AICarDriving>()->isRunnable());
  // Rewinding moves the cars but not the clock, so the time already driven stays counted.
  EXPECT_NEAR(a.elapsed(), clockAtCrash, 1e-4f) << "the clock runs on from where it stopped";
  seconds(0.5);
  EXPECT_GT(a.elapsed(), clockAtCrash + 0.4f);
}

TEST_F(CrashFlow, SettingTheSlidersRangeDoesNotMoveTheCar) {
  play(1, 2, 1);
  PlayArea& a = area();
  seconds(1);
  // The slider is put below its coming minimum of 1. Setting the range then has to raise the
  // value, and if that were reported as a move by the player, the car would jump to its oldest
  // sample.
  a.rewindSlider()->setValueWithoutNotify(0);
  crash(a);
  seconds(1.6);
  const Vec3 before = a.playerController()->object().transform().position();
  a.ShowAddRewind();
  // No frame runs between the two readings, so even the automatic rewind has not moved the car and
  // the positions must be exactly equal.
  EXPECT_EQ(a.playerController()->object().transform().position(), before);
}

}  // namespace
}  // namespace vm::test
