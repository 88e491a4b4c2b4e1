// Benchmarks of the library's hot paths. Counters report bytes per second;
// the per-byte cost is the inverse.
#include <benchmark/benchmark.h>
#include <brivane/Brivane.h>

#include <string>

namespace {

// Thousands of distinct tags that never close: every opening is given up.
std::string UnclosedTags(size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) text += "[a" + std::to_string(i) + "]";
  return text;
}

// One command whose body holds as many distinct keys as fit.
std::string ManyKeys(size_t size) {
  std::string text = "[QuitProcess]#";
  for (int i = 0; text.size() < size; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "#";
  return text + "[QuitProcess]\r\n";
}

// Deeply nested openings that share one "]", twice, with no "#".
std::string NestedTags(size_t size) {
  std::string half(size / 2 - 2, '[');
  return half + "x]" + half + "x]";
}

void Parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    int offset = 0;
    CPosCommandBase* command = PosCommandCreate(text.c_str(), offset);
    benchmark::DoNotOptimize(command);
    PosCommandDelete(command);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_Hostile_UnclosedTags(benchmark::State& state) {
  Parse(state, UnclosedTags(static_cast<size_t>(state.range(0))));
}
void BM_Hostile_ManyKeys(benchmark::State& state) {
  Parse(state, ManyKeys(static_cast<size_t>(state.range(0))));
}
void BM_Hostile_NestedTags(benchmark::State& state) {
  Parse(state, NestedTags(static_cast<size_t>(state.range(0))));
}

BENCHMARK(BM_Hostile_UnclosedTags)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hostile_ManyKeys)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Hostile_NestedTags)->Arg(64 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
