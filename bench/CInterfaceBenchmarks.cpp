// SPDX-License-Identifier: MIT
// The C interface against the C++ one, command by command: one brv_parse, a
// read of the command's first field (VersionOfCommand) and brv_command_free,
// against PosCommandCreate, the same field's typed getter (as text, through
// the field schema, as brv_get reads it) and PosCommandDelete.
#include <benchmark/benchmark.h>
#include <brivane/Brivane.h>
#include <brivane/brivane_c.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace brivane_bench {
namespace {

double Least(const std::vector<double>& values) {
  return *std::min_element(values.begin(), values.end());
}

// As the other per-command benchmarks: the best of five short runs.
void Steadily(benchmark::internal::Benchmark* benchmark) {
  benchmark->Repetitions(5)->MinTime(0.1)->ComputeStatistics("min", Least);
}

void ParseAndReadInC(benchmark::State& state, const std::string& text, const char* field) {
  char value[64];
  for (auto _ : state) {
    size_t offset = 0, needed = 0;
    brv_command* command = nullptr;
    if (brv_parse(text.data(), text.size(), &offset, &command) != BRV_OK ||
        brv_get(command, field, 0, value, sizeof value, &needed) != BRV_OK)
      state.SkipWithError("the command or its field did not read");
    benchmark::DoNotOptimize(value);
    brv_command_free(command);
  }
}

void ParseAndReadInCpp(benchmark::State& state, const std::string& text,
                       const CPosFieldInfo& field) {
  CString value;
  for (auto _ : state) {
    int offset = 0;
    CPosCommandBase* command = PosCommandCreate(text.c_str(), offset);
    if (!command) state.SkipWithError("the command did not parse");
    if (command) field.pfnGet(*command, 0, value);
    benchmark::DoNotOptimize(value);
    PosCommandDelete(command);
  }
}

}  // namespace

void RegisterCInterface(const std::vector<SampleCommand>& sample) {
  for (const SampleCommand& c : sample) {
    int type = -1;
    if (brv_class_find(c.name.c_str(), &type) != BRV_OK) continue;
    const CPosFieldInfo& field = PosCommandGetSchema(static_cast<tagClassType>(type))->pFields[0];
    Steadily(benchmark::RegisterBenchmark(("CParse/" + c.name).c_str(), ParseAndReadInC, c.text,
                                          field.pszName));
    Steadily(benchmark::RegisterBenchmark(("CppParse/" + c.name).c_str(), ParseAndReadInCpp, c.text,
                                          field));
  }
}

}  // namespace brivane_bench
