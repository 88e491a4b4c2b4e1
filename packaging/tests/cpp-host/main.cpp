// SPDX-License-Identifier: MIT
// Walks a protocol text file with PosCommandCreate and prints each command's
// tag and its text's size as SaveMem writes it, then the count; a
// getter's exception is caught as a host catches it. Exit status 0 when
// every command parsed.
#include <brivane/Brivane.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream file(argv[1], std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int offset = 0;
  int count = 0;
  while (CPosCommandBase* command = PosCommandCreate(text.c_str(), offset)) {
    std::printf("%s %d\n", command->GetTagKey(), command->SaveMem(nullptr, 0));
    PosCommandDelete(command);
    ++count;
  }
  CQuitProcess empty;
  try {
    empty.GetSequenceNumber();
    return 1;
  } catch (const CPosFindException&) {
    std::printf("missing field caught\n");
  }
  std::printf("%d commands\n", count);
  return count > 0 ? 0 : 1;
}
