/*
 * Checks that an offer to watch a video triggers a fresh network check, and that accepting the
 * offer then obeys its result. Both tests go through the same steps for a reachable and an
 * unreachable address: prepare() sets the address and a wrong starting state, the scene brings up
 * the offer, checked() waits for the routine to end, and accepting either starts the video or
 * shows the no-internet notice.
 */
#include "PlayAreaFixture.h"

#include "platform/services/NetworkCheck.h"
#include "platform/services/RewardedVideoSimulator.h"
#include "platform/services/Services.h"
#include "support/LocalServer.h"
#include "support/PacedRun.h"

namespace vm::test {
namespace {

/// The play scene with its network check on a real local server, which
/// answers, or on a closed port, which does not.
class OfferReachability : public PlayAreaFixture {
 protected:
  OfferReachability() {
    server.routes().Get("/ok",
                        [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.start();
  }

  /// The check will find what `answers` says, and the network state starts out the other way.
  void prepare(bool answers) {
    engine.services().online.networkCheckUrl =
        answers ? server.base() + "/ok" : "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    // Starting from the opposite state means the later comparison with `answers` can pass only if
    // the check has really written its result.
    engine.services().network.set(answers ? NetworkReachability::NotReachable : NetworkReachability::ViaLocalArea);
  }
  /// Runs until the check the offer started has ended.
  bool checked() {
    // No running routine also describes the time before the check starts, so call this once the
    // offer is on screen.
    return runPacedUntil(
        engine, [&] { return area().runningRoutines(kReachabilityCheckRoutine) == 0; }, 10);
  }
  RewardedVideoSimulator& ads() { return dynamic_cast<RewardedVideoSimulator&>(*engine.services().ads); }
  void endVideo() {
    // In the unreachable case no video was started, so there is nothing to finish.
    if (ads().view().showing) ads().finishNow();
    engine.tick();
  }

  LocalServer server;
};

TEST_F(OfferReachability, APaidRewindOfferChecksTheNetworkAndTheVideoFollowsTheAnswer) {
  for (const bool answers : {true, false}) {
    prepare(answers);
    play(1, 1, 1);
    engine.prefs().setInt(keys::kRewind, 0);
    ASSERT_TRUE(area().startRoutine("GameCrashMethod"));
    ASSERT_TRUE(runPacedUntil(
        engine, [&] { return shown(area().RewindAlert); }, 3));
    ASSERT_TRUE(checked()) << answers;
    EXPECT_EQ(engine.services().network.reachable(), answers);

    area().ShowAddRewind();
    EXPECT_EQ(shown(area().NoInternetAlert), !answers) << answers;
    EXPECT_EQ(prefInt(keys::kRewind), answers ? 1 : 0) << answers;
    EXPECT_EQ(ads().view().showing, answers) << answers;
    endVideo();
  }
}

TEST_F(OfferReachability, AFreeUnlockOfferChecksTheNetworkAndTheVideoFollowsTheAnswer) {
  for (const bool answers : {true, false}) {
    prepare(answers);
    // Level 3 is the highest unlocked one and also the one played, so "next" means locked level 4.
    // Accepting the offer with a network therefore stores 4 under the free-unlock key; without one
    // the 0 stays.
    engine.prefs().setInt(keys::unlockLevelKey(1, 1), 3);
    engine.prefs().setInt(keys::freeUnlockKey(1, 1), 0);
    play(1, 1, 3);
    area().GameLossMethod();
    area().NextFailedClick();
    ASSERT_TRUE(shown(area().FreeUnlockAlert));
    ASSERT_TRUE(checked()) << answers;
    EXPECT_EQ(engine.services().network.reachable(), answers);

    area().UnlockFree();
    EXPECT_EQ(shown(area().NoInternetAlert), !answers) << answers;
    EXPECT_EQ(prefInt(keys::freeUnlockKey(1, 1)), answers ? 4 : 0) << answers;
    EXPECT_EQ(ads().view().showing, answers) << answers;
    endVideo();
  }
}

}  // namespace
}  // namespace vm::test
