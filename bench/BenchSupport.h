// SPDX-License-Identifier: MIT
// The pieces of the benchmark program: the sample, the benchmark groups and
// the memory report.
#ifndef BRIVANE_BENCH_BENCHSUPPORT_H
#define BRIVANE_BENCH_BENCHSUPPORT_H

#include <cstdio>
#include <string>
#include <vector>

namespace brivane_bench {

// One command of the sample text.
struct SampleCommand {
  std::string name;  // its tag without brackets, e.g. "MiniLabStatus"
  std::string text;  // the command as sent: frame and CR LF
  int fields;        // its key=value parameters
};

// The least of `values`, the statistic that repeated benchmarks report as
// "min" (requires at least one value).
double Min(const std::vector<double>& values);

// Each non-empty line of the file at `path` as one command; read without the
// library, so that the parent process logs nothing.
std::vector<SampleCommand> LoadSample(const std::string& path);

// Parse/<command> and Parse/sample: PosCommandCreate and PosCommandDelete.
void RegisterParse(const std::vector<SampleCommand>& sample);
// Read/<command>: every field through its typed getter; Build/<command>:
// a new command filled through its putters and written with SaveMem;
// QuickFIX/<command> (when built with the peer) and memchr/<command>.
// Writes "fix <command> <bytes>" lines: the size of each peer message.
void RegisterFieldsAndPeers(const std::vector<SampleCommand>& sample, std::FILE* results);
// Hostile/...: the adversarial inputs at 64 KiB and 4 MiB.
void RegisterHostile();
// CParse/<command>: brv_parse, brv_get of the first field, brv_command_free;
// CppParse/<command>: the same through PosCommandCreate and the typed getter.
void RegisterCInterface(const std::vector<SampleCommand>& sample);

// Measures the memory of many live commands and writes "mem ..." lines.
void ReportMemory(const std::vector<SampleCommand>& sample, std::FILE* results);

}  // namespace brivane_bench

#endif  // BRIVANE_BENCH_BENCHSUPPORT_H
