#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"
#include "platform/program/Program.h"
#include "platform/services/JsonLinesAnalyticsService.h"

namespace vm {
namespace {

using Manager = AnalyticsManager;

/// A run whose service's dependency check completes on its own worker thread after `delay` seconds.
EngineConfig serviceAfter(double delay) {
  JsonLinesAnalyticsConfig service;
  service.dependencyDelaySeconds = delay;
  // A worker that a busy machine keeps waiting lets the main thread log past the record
  // window, whose oldest records then go by design; the interleaving is what is tested.
  service.recordCapacity = std::size_t{1} << 24;
  EngineConfig config;
  config.services.analytics = std::make_unique<JsonLinesAnalyticsService>(service);
  return config;
}

// The check completes on another thread while the main thread keeps logging.
// Whatever the interleaving, every call goes out exactly once, in the order
// the main thread made it, and the waiting calls run on the main thread.
TEST(AnalyticsReadiness, TheServiceCompletingOnAWorkerWhileTheMainThreadLogsLosesAndReordersNothing) {
  for (double delay : {0.0, 0.0, 0.0, 0.001, 0.002, 0.005}) {
    Program engine(serviceAfter(delay));
    auto& service = dynamic_cast<JsonLinesAnalyticsService&>(*engine.services().analytics);
    AnalyticsState& state = Manager::state(engine);
    const auto mainThread = std::this_thread::get_id();

    std::thread::id waitingRanOn;
    state.OnFirebaseInitedAction.add(makeAnalyticsAction([&] { waitingRanOn = std::this_thread::get_id(); }));
    Manager::LogFireBaseEvent(engine, AnalyticEventParamNames::get(engine).ScreenButtonTapSplash,
                              std::string("Setting"), true);

    std::atomic<bool> reported{false};
    std::thread::id reportedOn;
    const AnalyticsReadySignal signal = Manager::readySignal(engine);
    service.checkAndFixDependencies([&, signal](DependencyStatus status) {
      reportedOn = std::this_thread::get_id();
      if (status == DependencyStatus::Available) signal.markReady();
      reported = true;
    });

    // Log until the waiting calls have run and a little more, a frame every few calls.
    int sent = 0;
    int after = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (after < 200 && std::chrono::steady_clock::now() < giveUp) {
      Manager::SetUserProperty(engine, "step", sent++);
      if (sent % 7 == 0) engine.tick();
      if (reported && state.IsFirebaseInitied() && state.OnFirebaseInitedAction.empty()) ++after;
    }
    ASSERT_EQ(after, 200) << "the service never reported ready";

    const auto records = service.takeDelivered();
    ASSERT_EQ(records.size(), static_cast<std::size_t>(sent) + 1) << "delay " << delay;
    EXPECT_EQ(records[0], AnalyticsRecord::event("screen_button_tap", {{"splash", "Setting"}}));
    for (int i = 0; i < sent; ++i) EXPECT_EQ(records[i + 1], AnalyticsRecord::property("step", std::to_string(i)));
    EXPECT_NE(reportedOn, mainThread);
    EXPECT_EQ(waitingRanOn, mainThread);
  }
}

TEST(AnalyticsReadiness, AFailedCheckNeverMarksTheServiceReady) {
  JsonLinesAnalyticsConfig service;
  service.dependencyStatus = DependencyStatus::UnavailableMissing;
  EngineConfig config;
  config.services.analytics = std::make_unique<JsonLinesAnalyticsService>(service);
  Program engine(std::move(config));
  std::atomic<bool> reported{false};
  const AnalyticsReadySignal signal = Manager::readySignal(engine);
  engine.services().analytics->checkAndFixDependencies([&, signal](DependencyStatus status) {
    if (status == DependencyStatus::Available) signal.markReady();
    reported = true;
  });
  while (!reported) std::this_thread::yield();
  Manager::SendGameplayCount(engine);
  engine.run(2);
  EXPECT_FALSE(Manager::state(engine).IsFirebaseInitied());
  EXPECT_EQ(Manager::state(engine).OnFirebaseInitedAction.size(), 1u);
}

}  // namespace
}  // namespace vm
