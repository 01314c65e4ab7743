#include <gtest/gtest.h>

#include "render/FrameClock.h"

namespace vm {
namespace {

FrameClock::Clock::time_point at(int milliseconds) {
  return FrameClock::Clock::time_point{} + std::chrono::milliseconds(milliseconds);
}

// Each frame is shown while the next one's work runs: frames that follow straight on are timed shown to
// shown, and add up to the wall time; after a pause the next frame counts from its own start, not the pause.
TEST(FrameClock, FramesShownDuringTheNextOnesWorkAddUpToTheWallTimeAndPausesDoNotCount) {
  FrameClock clock;
  clock.begun(at(0));
  clock.drawn();
  clock.begun(at(5));  // the first frame is still on its way: its clock runs on
  clock.shown(at(12));
  clock.drawn();
  clock.begun(at(14));
  clock.shown(at(30));
  clock.drawn();
  clock.shown(at(40));  // the last one, shown at the end of the run
  EXPECT_FALSE(clock.pending());
  clock.shown(at(45));  // nothing on its way: nothing to time

  clock.begun(at(100));
  clock.drawn();
  clock.shown(at(107));

  const FrameStats& stats = clock.stats();
  ASSERT_EQ(stats.count(), 4u);
  EXPECT_DOUBLE_EQ(stats.percentile(0.25), 7);   // after the pause: from its own start
  EXPECT_DOUBLE_EQ(stats.percentile(0.5), 10);   // the last: shown to shown at the end
  EXPECT_DOUBLE_EQ(stats.percentile(0.75), 12);  // the first: from the start of its work
  EXPECT_DOUBLE_EQ(stats.percentile(1), 18);     // shown to shown
}

}  // namespace
}  // namespace vm
