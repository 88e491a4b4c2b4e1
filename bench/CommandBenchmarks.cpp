// SPDX-License-Identifier: MIT
// Per-command benchmarks over the sample: parsing, typed reading, building,
// and the peers that set the scale. Each reports the time per command and,
// as per_byte, the time per byte of the command's text.
#include <benchmark/benchmark.h>
#include <brivane/Brivane.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "TypedFields.h"
#ifdef BRIVANE_BENCH_QUICKFIX
#include "QuickFixPeer.h"
#endif

namespace brivane_bench {
namespace {

void CountBytes(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["per_byte"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

// Each per-command figure is the best of several short runs: on a shared
// machine a burst of other work then spoils one run, not the figure or the
// ratios taken from it. (MinTime here wins over --benchmark_min_time.)
void Steady(benchmark::internal::Benchmark* benchmark) {
  benchmark->Repetitions(5)->MinTime(0.1)->ComputeStatistics("min", Min);
}

// Parses `text` from its start; the caller deletes the command.
CPosCommandBase* ParseOnce(const std::string& text) {
  int offset = 0;
  return PosCommandCreate(text.c_str(), offset);
}

// The key=value segments of a command text, values only, for the peer.
std::vector<std::string> ValuesOf(const std::string& text) {
  std::vector<std::string> values;
  const size_t bodyStart = text.find("]#") + 2;
  const size_t bodyEnd = text.rfind('[');
  std::istringstream body(text.substr(bodyStart, bodyEnd - bodyStart));
  std::string segment;
  while (std::getline(body, segment, '#'))
    if (segment.find('=') != std::string::npos)
      values.push_back(segment.substr(segment.find('=') + 1));
  return values;
}

}  // namespace

double Min(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

std::vector<SampleCommand> LoadSample(const std::string& path) {
  std::vector<SampleCommand> sample;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string::npos) continue;
    SampleCommand c;
    c.name = line.substr(1, close - 1);
    c.text = line + "\r\n";
    c.fields = static_cast<int>(ValuesOf(c.text).size());
    sample.push_back(c);
  }
  return sample;
}

void RegisterParse(const std::vector<SampleCommand>& sample) {
  for (const SampleCommand& c : sample) {
    Steady(benchmark::RegisterBenchmark(("Parse/" + c.name).c_str(),
                                        [text = c.text](benchmark::State& state) {
                                          for (auto _ : state) {
                                            CPosCommandBase* command = ParseOnce(text);
                                            benchmark::DoNotOptimize(command);
                                            PosCommandDelete(command);
                                          }
                                          CountBytes(state, text.size());
                                        }));
  }
  std::string whole;
  for (const SampleCommand& c : sample) whole += c.text;
  const int count = static_cast<int>(sample.size());
  Steady(benchmark::RegisterBenchmark("Parse/sample", [whole, count](benchmark::State& state) {
    for (auto _ : state) {
      int offset = 0, found = 0;
      while (CPosCommandBase* command = PosCommandCreate(whole.c_str(), offset)) {
        PosCommandDelete(command);
        ++found;
      }
      if (found != count) state.SkipWithError("the sample did not parse whole");
    }
    CountBytes(state, whole.size());
  }));
}

void RegisterFieldsAndPeers(const std::vector<SampleCommand>& sample, std::FILE* results) {
  (void)results;  // only the peer writes to it
  for (const SampleCommand& c : sample) {
    // The parsed command stays alive for the whole run.
    CPosCommandBase* parsed = ParseOnce(c.text);
    if (!parsed) continue;
    int unknown = 0;
    auto fields = std::make_shared<std::vector<FieldUse>>(FieldsHeldBy(*parsed, unknown));
    const tagClassType type = parsed->GetClassType();

    Steady(benchmark::RegisterBenchmark(
        ("Read/" + c.name).c_str(),
        [parsed, fields, size = c.text.size()](benchmark::State& state) {
          for (auto _ : state)
            for (const FieldUse& field : *fields) field.read(*parsed, field.index);
          CountBytes(state, size);
        }));

    Steady(benchmark::RegisterBenchmark(("Build/" + c.name).c_str(), [type, fields, unknown,
                                                                      size = c.text.size()](
                                                                         benchmark::State& state) {
      if (unknown) state.SkipWithError("the sample holds keys that no field owns");
      std::vector<char> buffer(size + 1);
      for (auto _ : state) {
        CPosCommandBase* command = PosCommandCreate(type);
        for (const FieldUse& field : *fields) field.put(*command);
        const int needed = command->SaveMem(nullptr, 0);
        if (static_cast<size_t>(needed) > buffer.size()) buffer.resize(static_cast<size_t>(needed));
        benchmark::DoNotOptimize(command->SaveMem(buffer.data(), static_cast<unsigned>(needed)));
        PosCommandDelete(command);
      }
      CountBytes(state, size);
    }));

#ifdef BRIVANE_BENCH_QUICKFIX
    // The same number of fields, and about the same bytes: each value is
    // padded by its share of what the shorter numeric tags save.
    std::vector<std::string> values = ValuesOf(c.text);
    std::string message = MakeFixMessage(values);
    for (size_t i = 0; message.size() < c.text.size() && !values.empty();
         i = (i + 1) % values.size()) {
      values[i] += 'x';
      message = MakeFixMessage(values);
    }
    std::fprintf(results, "fix %s %zu\n", c.name.c_str(), message.size());
    Steady(benchmark::RegisterBenchmark(("QuickFIX/" + c.name).c_str(),
                                        [message, fields = values.size()](benchmark::State& state) {
                                          for (auto _ : state)
                                            if (ParseFixMessage(message) != fields)
                                              state.SkipWithError("the peer lost fields");
                                          CountBytes(state, message.size());
                                        }));
#endif

    Steady(benchmark::RegisterBenchmark(
        ("memchr/" + c.name).c_str(), [text = c.text](benchmark::State& state) {
          for (auto _ : state) {
            benchmark::DoNotOptimize(std::memchr(text.data(), '\xFF', text.size()));
            benchmark::ClobberMemory();
          }
          CountBytes(state, text.size());
        }));
  }
}

}  // namespace brivane_bench
