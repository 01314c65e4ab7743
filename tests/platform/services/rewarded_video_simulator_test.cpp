/*
 * Drives a simulated rewarded-video service by hand and compares the exact order of its callbacks.
 * After init, showRewardedVideo opens a video, deliver moves its clock on by the seconds it is
 * given, and finishNow or closeEarly ends it ahead of time. The configured outcome decides which
 * callbacks close a video that runs to its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/RewardedVideoSimulator.h"

namespace vm {
namespace {

/// A simulator whose handlers write what they hear into `heard`.
struct Recorded {
  // The handlers capture this, so a Recorded must stay where it was built; a copy's handlers would
  // write into the first object's list.
  explicit Recorded(RewardedVideoSimulatorConfig config) : ads(config) {
    RewardedVideoHandlers h;
    h.opened = [this] { heard.push_back("opened"); };
    h.closed = [this] { heard.push_back("closed"); };
    h.availabilityChanged = [this](bool can) { heard.push_back(can ? "available" : "unavailable"); };
    h.started = [this] { heard.push_back("started"); };
    h.ended = [this] { heard.push_back("ended"); };
    h.rewarded = [this](const RewardPlacement& p) { heard.push_back("rewarded " + std::to_string(p.rewardAmount)); };
    h.showFailed = [this](const AdError&) { heard.push_back("failed"); };
    ads.setRewardedVideoHandlers(h);
    ads.init("1c5e9a7d");
    // Whatever init made the handlers report is dropped, so a test sees only what it causes
    // itself.
    heard.clear();
  }
  RewardedVideoSimulator ads;
  std::vector<std::string> heard;
};

TEST(RewardedVideoSimulator, AVideoEndsAfterItsLengthWithTheConfiguredOutcome) {
  const struct {
    AdOutcome outcome;
    std::vector<std::string> end;
  } cases[] = {{AdOutcome::Reward, {"ended", "rewarded 1", "closed"}},
               {AdOutcome::Close, {"ended", "closed"}},
               {AdOutcome::Fail, {"failed", "closed"}}};
  for (const auto& c : cases) {
    Recorded r({true, c.outcome, 3});
    r.ads.showRewardedVideo();
    EXPECT_EQ(r.heard, (std::vector<std::string>{"opened", "started"}));
    // The video being shown makes the service unavailable, yet the list above holds no
    // "unavailable" entry for it.
    EXPECT_FALSE(r.ads.isRewardedVideoAvailable()) << "one video at a time";
    // After 179 frames of 1/60 s, a 3 s video has 3 - 179/60 = 1/60 s left, so the next frame is
    // the one that ends it.
    for (int frame = 0; frame < 179; ++frame) r.ads.deliver(1.0 / 60);
    EXPECT_TRUE(r.ads.view().showing);
    EXPECT_NEAR(r.ads.view().secondsLeft, 1.0 / 60, 1e-9);
    r.ads.deliver(1.0 / 60);
    EXPECT_FALSE(r.ads.view().showing);
    // Drops "opened" and "started", leaving just the callbacks that ended the video.
    r.heard.erase(r.heard.begin(), r.heard.begin() + 2);
    EXPECT_EQ(r.heard, c.end) << adOutcomeName(c.outcome);
    EXPECT_TRUE(r.ads.isRewardedVideoAvailable());
  }
}

TEST(RewardedVideoSimulator, WithoutAVideoAShowFailsAtOnceAndOpensNothing) {
  Recorded r({false, AdOutcome::Reward, 3});
  EXPECT_FALSE(r.ads.isRewardedVideoAvailable());
  r.ads.showRewardedVideo();
  // A show without a video reports only the failure, whereas the Fail outcome above opens first
  // and closes afterwards.
  EXPECT_EQ(r.heard, (std::vector<std::string>{"failed"}));
  EXPECT_FALSE(r.ads.view().showing);
}

TEST(RewardedVideoSimulator, ChangesOfAvailabilityAndAnEarlyFinishAreHeard) {
  Recorded r({true, AdOutcome::Close, 3});
  // The service is available already, so this call reports nothing: three calls, two entries.
  r.ads.setAvailable(true);
  r.ads.setAvailable(false);
  r.ads.setAvailable(true);
  EXPECT_EQ(r.heard, (std::vector<std::string>{"unavailable", "available"}));
  r.heard.clear();
  EXPECT_FALSE(r.ads.finishNow()) << "nothing is showing";
  r.ads.showRewardedVideo();
  // The outcome is read when the video ends, not when it starts, so this change turns a plain
  // close into a reward.
  r.ads.setOutcome(AdOutcome::Reward);
  EXPECT_TRUE(r.ads.finishNow());
  EXPECT_EQ(r.heard, (std::vector<std::string>{"opened", "started", "ended", "rewarded 1", "closed"}));
}

TEST(RewardedVideoSimulator, ClosingAVideoEarlyPaysNoRewardWhateverTheOutcome) {
  Recorded r({true, AdOutcome::Reward, 3});
  EXPECT_FALSE(r.ads.closeEarly()) << "nothing is showing";
  r.ads.showRewardedVideo();
  // An early close still reports "ended" before "closed", but skips the reward.
  EXPECT_TRUE(r.ads.closeEarly());
  EXPECT_EQ(r.heard, (std::vector<std::string>{"opened", "started", "ended", "closed"}));
  EXPECT_EQ(r.ads.config().outcome, AdOutcome::Reward) << "the next video ends as configured";
}

TEST(RewardedVideoSimulator, AnUninitialisedServiceHasNoVideo) {
  RewardedVideoSimulator ads;
  EXPECT_FALSE(ads.isRewardedVideoAvailable());
  ads.init("1c5e9a7d");
  EXPECT_TRUE(ads.isRewardedVideoAvailable());
  EXPECT_EQ(ads.appKey(), "1c5e9a7d");
}

}  // namespace
}  // namespace vm
