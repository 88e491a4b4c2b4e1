// SPDX-License-Identifier: MIT
// Runs one operation over every command of a sample text a given number of
// rounds, for instruction counts under callgrind: the difference between two
// round counts, divided by the rounds and the sample's bytes, is the cost per
// byte without the start-up. The operations are the benchmark's: "parse"
// (parse and delete, the default), "read" (every field through its typed
// getter) and "build" (every field through its typed putter, then SaveMem).
// Prints the sample's bytes and commands.
//
//   valgrind --tool=callgrind build-bench/bench/brivane_parse_profile examples/sample.txt 10 read
#include <brivane/Brivane.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "TypedFields.h"

namespace {

using brivane_bench::FieldUse;

// One command of the sample, parsed once, with the fields it holds.
struct Parsed {
  CPosCommandBase* command;
  std::vector<FieldUse> fields;
};

int ParseRounds(const std::vector<std::string>& lines, int rounds) {
  int parsed = 0;
  for (int round = 0; round < rounds; ++round) {
    for (const std::string& line : lines) {
      int offset = 0;
      CPosCommandBase* command = PosCommandCreate(line.c_str(), offset);
      parsed += command != nullptr;
      PosCommandDelete(command);
    }
  }
  return parsed == rounds * static_cast<int>(lines.size()) ? 0 : 1;
}

void ReadRounds(const std::vector<Parsed>& commands, int rounds) {
  for (int round = 0; round < rounds; ++round)
    for (const Parsed& p : commands)
      for (const FieldUse& field : p.fields) field.read(*p.command, field.index);
}

void BuildRounds(const std::vector<Parsed>& commands, int rounds) {
  std::vector<char> buffer;
  for (int round = 0; round < rounds; ++round) {
    for (const Parsed& p : commands) {
      CPosCommandBase* command = PosCommandCreate(p.command->GetClassType());
      for (const FieldUse& field : p.fields) field.put(*command);
      const int needed = command->SaveMem(nullptr, 0);
      buffer.resize(static_cast<size_t>(needed));
      command->SaveMem(buffer.data(), static_cast<unsigned>(needed));
      PosCommandDelete(command);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s SAMPLE ROUNDS [parse|read|build]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<std::string> lines;
  size_t bytes = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    bytes += line.size() + 1;
    lines.push_back(line + "\n");
  }
  const int rounds = std::atoi(argv[2]);
  const char* mode = argc == 4 ? argv[3] : "parse";
  std::printf("%zu bytes, %zu commands\n", bytes, lines.size());
  if (std::strcmp(mode, "parse") == 0) return ParseRounds(lines, rounds);

  std::vector<Parsed> commands;
  for (const std::string& line : lines) {
    int offset = 0, unknown = 0;
    CPosCommandBase* command = PosCommandCreate(line.c_str(), offset);
    if (!command) return 1;
    commands.push_back(Parsed{command, brivane_bench::FieldsHeldBy(*command, unknown)});
  }
  if (std::strcmp(mode, "read") == 0)
    ReadRounds(commands, rounds);
  else if (std::strcmp(mode, "build") == 0)
    BuildRounds(commands, rounds);
  else
    return 2;
  for (Parsed& p : commands) PosCommandDelete(p.command);
  return 0;
}
