#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace vm {

/// Console output as usual, and the time per iteration of every benchmark kept
/// by name, so that a program comparing two benchmarks of one run can print
/// their ratio afterwards. Both benchmarks must use the same time unit.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }

  /// Prints `label: numerator / denominator = ratio (target <= target)`; nothing when one did not run.
  void printRatio(const char* label, const std::string& numerator, const std::string& denominator,
                  double target) const {
    const auto top = times_.find(numerator);
    const auto bottom = times_.find(denominator);
    if (top == times_.end() || bottom == times_.end() || bottom->second <= 0) return;
    std::printf("%s: %s / %s = %.3f (target <= %.2f)\n", label, numerator.c_str(), denominator.c_str(),
                top->second / bottom->second, target);
  }

 private:
  std::map<std::string, double> times_;
};

/// Runs the program's benchmarks with a RatioReporter, then `report(reporter)` to print the comparisons.
template <class Report>
int runComparingBenchmarks(int argc, char** argv, Report report) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  report(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace vm
