// SPDX-License-Identifier: MIT
// Memory per live command, measured over many commands at once: the C
// heap's bytes in use (mallinfo2) and the resident set, before and after.
#include <brivane/Brivane.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace brivane_bench {
namespace {

// The heap and resident differences are divided by this count, so a change that moves in whole
// pages is spread thin: one 4096-byte page over 10000 commands adds about 0.4 B per command.
const int kLiveCommands = 10000;

// Both figures are in bytes; as PerCommand returns them they are differences between two readings,
// divided per command.
struct Usage {
  double heapBytes;
  double residentBytes;
};

Usage Now() {
  long pages = 0, resident = 0;
  // The first two numbers of /proc/self/statm are the program's total size and its resident size,
  // both in pages; if the file does not read, both stay 0.
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return Usage{static_cast<double>(mallinfo2().uordblks),
               static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE))};
}

// Bytes per command while kLiveCommands made by `make` are alive.
template <class Make>
Usage PerCommand(Make make) {
  std::vector<CPosCommandBase*> live;
  // Reserved before the first reading, so the vector's own allocation stays out of the difference.
  live.reserve(kLiveCommands);
  const Usage before = Now();
  for (int i = 0; i < kLiveCommands; ++i) live.push_back(make());
  const Usage after = Now();
  // The commands are deleted only after the second reading, so every one of them is live when it
  // is measured.
  for (CPosCommandBase* command : live) PosCommandDelete(command);
  return Usage{(after.heapBytes - before.heapBytes) / kLiveCommands,
               (after.residentBytes - before.residentBytes) / kLiveCommands};
}

}  // namespace

void ReportMemory(const std::vector<SampleCommand>& sample, std::FILE* results) {
  double worstHeap = 0, worstResident = 0;
  for (int type = 0; type < kPosCommandClassCount; ++type) {
    const Usage u =
        PerCommand([type] { return PosCommandCreate(static_cast<tagClassType>(type)); });
    // The worst class is kept: classes costing 96, 120 and 104 B leave 120.
    worstHeap = u.heapBytes > worstHeap ? u.heapBytes : worstHeap;
    worstResident = u.residentBytes > worstResident ? u.residentBytes : worstResident;
  }
  std::fprintf(results,
               "mem empty command (no pairs, no scratch block), worst of the %d classes: %.0f B "
               "heap, %.0f B resident\n",
               kPosCommandClassCount, worstHeap, worstResident);

  // pairs sums each command's key=value segment count from LoadSample; RunChild calls this only
  // with a non-empty sample.
  double pairs = 0, heap = 0, text = 0;
  for (const SampleCommand& c : sample) {
    const Usage u = PerCommand([&c] {
      int offset = 0;
      return PosCommandCreate(c.text.c_str(), offset);
    });
    pairs += c.fields, heap += u.heapBytes, text += static_cast<double>(c.text.size());
  }
  // The per-pair cost is the average heap beyond the worst empty command, divided by the average
  // pair count: 800 B heap, worst empty 160 B and 20 pairs give (800 - 160) / 20 = 32 B per pair.
  std::fprintf(
      results,
      "mem parsed sample command, average of %zu: %.0f B heap for %.1f pairs (%.0f B of text); "
      "the store costs %.0f B per pair\n",
      sample.size(), heap / sample.size(), pairs / sample.size(), text / sample.size(),
      (heap / sample.size() - worstHeap) / (pairs / sample.size()));
}

}  // namespace brivane_bench
