#pragma once

#include <iosfwd>

namespace vm {

class Engine;

/// Writes the engine's per-class frame-time report: for each game class, the time
/// its Update and LateUpdate took in all, per call and as a share of the run's
/// wall time `wallSeconds`, costliest first, under a line with the frames run.
void writeFrameTimeReport(const Engine& engine, double wallSeconds, std::ostream& out);

}  // namespace vm
