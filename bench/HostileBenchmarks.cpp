// SPDX-License-Identifier: MIT
// The adversarial inputs of the frame search: each must stay linear in its
// size. Counters report bytes per second; per_byte is the cost of one byte.
#include <benchmark/benchmark.h>
#include <brivane/Brivane.h>

#include <string>

#include "BenchSupport.h"

namespace brivane_bench {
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
  for (int i = 0; text.size() < size; ++i)
    text += "k" + std::to_string(i) + "=" + std::to_string(i) + "#";
  return text + "[QuitProcess]\r\n";
}

// Deeply nested openings that share one "]", twice, with no "#".
std::string NestedTags(size_t size) {
  std::string half(size / 2 - 2, '[');
  return half + "x]" + half + "x]";
}

void Parse(benchmark::State& state, std::string (*make)(size_t)) {
  const std::string text = make(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    int offset = 0;
    CPosCommandBase* command = PosCommandCreate(text.c_str(), offset);
    benchmark::DoNotOptimize(command);
    PosCommandDelete(command);
  }
  const double bytes = static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
  state.counters["per_byte"] = benchmark::Counter(
      bytes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

void RegisterHostile() {
  const struct {
    const char* name;
    std::string (*make)(size_t);
  } inputs[] = {{"Hostile/UnclosedTags", UnclosedTags},
                {"Hostile/ManyKeys", ManyKeys},
                {"Hostile/NestedTags", NestedTags}};
  for (const auto& input : inputs)
    // The best of five runs, as for the per-command figures: the 4 MiB
    // inputs outgrow the caches, and other work on a shared machine would
    // otherwise swing their ratio from one run to the next.
    benchmark::RegisterBenchmark(input.name, Parse, input.make)
        ->Arg(64 << 10)
        ->Arg(4 << 20)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ComputeStatistics("min", Min);
}

}  // namespace brivane_bench
