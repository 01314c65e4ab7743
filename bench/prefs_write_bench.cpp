// Cost of one durable prefs write: setInt on a file store in WAL mode, each write
// its own committed transaction. The game writes a handful of keys per scene, so
// anything under about 100 µs per write is invisible; the figure is printed, not
// checked.
#include "platform/prefs/SqlitePrefsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
namespace fs = std::filesystem;

/// A fresh folder for one benchmark's store, removed afterwards.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "velmarsh-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_PrefsDurableSetInt(benchmark::State& state) {
  BenchFolder folder;
  if (!folder.ok()) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  auto store = vm::SqlitePrefsStore::open(folder.path() / "prefs.sqlite3");
  int32_t value = 0;
  for (auto _ : state) {
    store->setInt("Level", ++value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsDurableSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
  BenchFolder folder;
  if (!folder.ok()) {
    state.SkipWithError("cannot create a temporary folder");
    return;
  }
  auto store = vm::SqlitePrefsStore::open(folder.path() / "prefs.sqlite3");
  store->setInt("Level", 7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->getInt("Level"));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
