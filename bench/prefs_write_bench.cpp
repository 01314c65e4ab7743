// Cost of one durable prefs write: setInt on a file store in WAL mode, each write
// its own committed transaction, alone and through the outage guard the game
// writes through. The journal is checkpointed only past its size limit (and at
// scene loads and exit, which this loop has none of), so the wall time carries no
// disk sync on most writes. The figures are printed, not checked; the aim is
// 25 µs wall or less on a quiet machine.
#include "platform/prefs/ResilientPrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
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
  std::unique_ptr<vm::PrefsStore> store = vm::SqlitePrefsStore::open(folder.path() / "prefs.sqlite3");
  if (state.range(0) == 1) {
    store = std::make_unique<vm::ResilientPrefsStore>(std::move(store), nullptr);
  }
  int32_t value = 0;
  for (auto _ : state) {
    store->setInt("Level", ++value);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(state.range(0) == 1 ? "through the outage guard" : "file store alone");
}
BENCHMARK(BM_PrefsDurableSetInt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
