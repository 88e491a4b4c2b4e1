// SPDX-License-Identifier: MIT
// Parses every command of a sample text and deletes it, a given number of
// rounds, for instruction counts under callgrind: the difference between two
// round counts, divided by the rounds and the sample's bytes, is the parse
// cost per byte without the start-up. Prints the sample's bytes and commands.
//
//   valgrind --tool=callgrind build-bench/bench/brivane_parse_profile examples/sample.txt 10
#include <brivane/Brivane.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SAMPLE ROUNDS\n", argv[0]);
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
  int parsed = 0;
  for (int round = 0; round < rounds; ++round) {
    for (const std::string& line : lines) {
      int offset = 0;
      CPosCommandBase* command = PosCommandCreate(line.c_str(), offset);
      parsed += command != nullptr;
      PosCommandDelete(command);
    }
  }
  std::printf("%zu bytes, %zu commands, %d parsed\n", bytes, lines.size(), parsed);
  return parsed == rounds * static_cast<int>(lines.size()) ? 0 : 1;
}
