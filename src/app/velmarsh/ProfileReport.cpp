/*
 * Turns the engine's per-class timings into a fixed-width text table. One pass over the report
 * adds up the class times for the heading line; a second prints a row per class in the order the
 * engine gave them.
 */
#include "app/velmarsh/ProfileReport.h"

#include <cstdio>
#include <ostream>

#include "platform/core/Engine.h"

namespace vm {

void writeFrameTimeReport(const Engine& engine, double wallSeconds, std::ostream& out) {
  const auto report = engine.frameTimeReport();
  double classSeconds = 0;
  for (const Engine::ClassTime& c : report) classSeconds += c.seconds;
  // With no wall time the share is 0 instead of a division by zero; 0.5 s out of 2 s gives 25.
  auto share = [&](double seconds) { return wallSeconds > 0 ? 100.0 * seconds / wallSeconds : 0.0; };

  char line[160];
  std::snprintf(line, sizeof line,
                "frame-time report: %llu frames in %.1f ms of wall time, %.1f ms (%.1f %%) in Update and LateUpdate\n",
                static_cast<unsigned long long>(engine.time().frameCount()), wallSeconds * 1e3, classSeconds * 1e3,
                share(classSeconds));
  out << line;
  std::snprintf(line, sizeof line, "%-28s %12s %10s %14s %8s\n", "class", "total ms", "calls", "us per call", "share");
  out << line;
  for (const Engine::ClassTime& c : report) {
    const double perCall = c.calls > 0 ? c.seconds * 1e6 / static_cast<double>(c.calls) : 0.0;
    std::snprintf(line, sizeof line, "%-28s %12.3f %10llu %14.3f %7.1f%%\n", c.className.c_str(), c.seconds * 1e3,
                  static_cast<unsigned long long>(c.calls), perCall, share(c.seconds));
    out << line;
  }
}

}  // namespace vm
