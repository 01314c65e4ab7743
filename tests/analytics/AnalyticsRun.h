#pragma once

#include <memory>
#include <ostream>
#include <vector>

#include "analytics/AnalyticEventParamNames.h"
#include "analytics/AnalyticsManager.h"
#include "platform/program/Program.h"
#include "platform/services/JsonLinesAnalyticsService.h"

namespace vm {

inline void PrintTo(const AnalyticsRecord& r, std::ostream* out) {
  if (r.kind == AnalyticsRecord::Kind::Property) {
    *out << "property " << r.name << "=" << r.value;
    return;
  }
  *out << "event " << r.name << "(";
  for (const auto& [name, value] : r.params) *out << " " << name << "=" << value;
  *out << " )";
}

namespace test {

/// One run of the game with a clock set by hand and the embedded analytics
/// service, whose record the test reads.
struct AnalyticsRun {
  explicit AnalyticsRun(LocalDateTime now = {2026, 3, 15, 10, 30, 0}, Locale locale = {})
      : engine(configure(now, std::move(locale))) {
    engine.log().addSink(log);
  }

  Program engine;
  std::shared_ptr<CaptureLogSink> log = std::make_shared<CaptureLogSink>();
  AnalyticEventParamNames& names = AnalyticEventParamNames::get(engine);
  AnalyticsState& state = AnalyticsManager::state(engine);

  /// What reached the service since the last call.
  std::vector<AnalyticsRecord> take() {
    return dynamic_cast<JsonLinesAnalyticsService&>(*engine.services().analytics).takeDelivered();
  }
  /// Reports the service ready the way its callback does, and runs the frame that fires the waiting calls.
  void markReady() {
    AnalyticsManager::readySignal(engine).markReady();
    engine.tick();
  }

  static EngineConfig configure(LocalDateTime now, Locale locale) {
    EngineConfig config;
    config.locale = std::move(locale);
    config.services.clock = std::make_unique<ManualClock>(now);
    return config;
  }
};

}  // namespace test
}  // namespace vm
