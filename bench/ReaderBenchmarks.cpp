// SPDX-License-Identifier: MIT
// The stream reader's cost per byte when the stream comes a byte at a time
// against one feed of the whole, for the sample and for a flood of openings
// that never close; the summary holds their ratio to 3.
#include <benchmark/benchmark.h>
#include <brivane/Brivane.h>

#include <string>
#include <vector>

#include "BenchSupport.h"

namespace brivane_bench {
namespace {

// Takes every item decided so far into `item`, giving commands back.
void Drain(CPosCommandReader& reader, CPosReaderItem& item) {
  while (reader.Next(item) == prsItem) PosCommandDelete(item.pCommand);
}

// One stream read in pieces of `piece` bytes (0: all at once), each piece's
// items taken as it comes, as a host on a socket does. The host keeps one
// item for the stream, as examples/socket_host.cpp does: a fresh one per
// piece would charge the pieces' count of constructions (two strings each)
// to the reader.
void ReadStream(benchmark::State& state, const std::string* text, size_t piece) {
  for (auto _ : state) {
    CPosCommandReader reader;
    CPosReaderItem item;
    const size_t step = piece == 0 ? text->size() : piece;
    for (size_t at = 0; at < text->size(); at += step) {
      reader.Feed(text->data() + at, std::min(step, text->size() - at));
      Drain(reader, item);
    }
    reader.Finish();
    Drain(reader, item);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text->size()));
  state.counters["per_byte"] = benchmark::Counter(
      static_cast<double>(text->size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// "[a0][a1]..." up to `size` bytes: every opening waits for a copy of its
// tag that never comes.
std::string UnclosedOpenings(size_t size) {
  std::string text;
  for (int i = 0; text.size() < size; ++i) text += "[a" + std::to_string(i) + "]";
  return text;
}

}  // namespace

void RegisterReader(const std::vector<SampleCommand>& sample) {
  // The texts live as long as the program: benchmarks run after this returns.
  static std::string whole;
  for (const SampleCommand& command : sample) whole += command.text;
  static const std::string unclosed = UnclosedOpenings(4 << 20);
  const struct {
    const char* name;
    const std::string* text;
    size_t piece;
  } runs[] = {{"Reader/Whole/sample", &whole, 0},
              {"Reader/Bytes/sample", &whole, 1},
              {"Reader/Whole/unclosed", &unclosed, 0},
              {"Reader/Bytes/unclosed", &unclosed, 1}};
  for (const auto& run : runs)
    benchmark::RegisterBenchmark(run.name, ReadStream, run.text, run.piece)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace brivane_bench
