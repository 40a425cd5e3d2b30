// Costs of the preference store: a cached read, a write, the end-of-frame hand-off of 1 and of
// 20 changed keys to the writer thread (the main thread's cost), and a commit that waits for
// its durable SQLite transaction.

#include "platform/preference_store.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/progress_manager.h"
#include "platform/engine/log.h"

namespace {

namespace fs = std::filesystem;

// A store file in a fresh temp folder, filled like a played-in save (a few hundred keys).
class BenchStore {
public:
  BenchStore() {
    engine::Log::setPrinting(false);
    std::string pattern = (fs::temp_directory_path() / "busgame-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder_ = pattern;
    store_.emplace(folder_ / "preferences.db");
    for (int i = 0; i < 300; ++i) store_->setInt("Level_" + std::to_string(i) + "_Unlocked", 1);
    store_->setInt("Cash", 1000);
    store_->commit();
  }
  ~BenchStore() {
    store_.reset();
    fs::remove_all(folder_);
  }
  platform::PreferenceStore& store() { return *store_; }

private:
  fs::path folder_;
  std::optional<platform::PreferenceStore> store_;
};

void BM_CachedRead(benchmark::State& state) {
  BenchStore bench;
  const std::string key = "Cash";
  for (auto _ : state) benchmark::DoNotOptimize(bench.store().getInt(key));
}
BENCHMARK(BM_CachedRead);

// A read through the game's facade, key formation included.
void BM_CachedReadOfAFormedKey(benchmark::State& state) {
  BenchStore bench;
  platform::PreferenceStore::install(&bench.store());
  int level = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ProgressManager::GetLevelUnlocked(level));
    level = (level + 1) % 300;
  }
  platform::PreferenceStore::install(nullptr);
}
BENCHMARK(BM_CachedReadOfAFormedKey);

void BM_Write(benchmark::State& state) {
  BenchStore bench;
  int value = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bench.store().setInt("Cash", ++value));
}
BENCHMARK(BM_Write);

// The end-of-frame hand-off after `range(0)` keys changed in the frame: wall time of the main
// thread while the writer commits in the background.
void BM_EndOfFrameCommit(benchmark::State& state) {
  BenchStore bench;
  const auto changed = static_cast<int>(state.range(0));
  std::vector<std::string> keys;
  for (int i = 0; i < changed; ++i) keys.push_back("Counter_" + std::to_string(i));
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++value;
    for (const std::string& key : keys) bench.store().setInt(key, value);
    state.ResumeTiming();
    if (!bench.store().commitInBackground()) state.SkipWithError("commit failed");
  }
  if (!bench.store().flush()) state.SkipWithError("commit failed");
}
BENCHMARK(BM_EndOfFrameCommit)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A commit that waits until its changes are on disk (scene changes and quitting).
void BM_DurableCommit(benchmark::State& state) {
  BenchStore bench;
  const auto changed = static_cast<int>(state.range(0));
  std::vector<std::string> keys;
  for (int i = 0; i < changed; ++i) keys.push_back("Counter_" + std::to_string(i));
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++value;
    for (const std::string& key : keys) bench.store().setInt(key, value);
    state.ResumeTiming();
    if (!bench.store().commit()) state.SkipWithError("commit failed");
  }
}
BENCHMARK(BM_DurableCommit)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
