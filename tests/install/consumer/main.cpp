// SPDX-License-Identifier: MIT
// Builds against the installed package only.
#include <brivane/Brivane.h>

#include <cstdio>

int main() {
  // One command in text form: the tag opens and closes it, '#' separates the fields, and CRLF ends
  // it.
  const char text[] = "[AscQuitProcess]#VersionOfCommand=1#SequenceNumber=12#[AscQuitProcess]\r\n";
  int offset = 0;
  CPosCommandBase* command = PosCommandCreate(text, offset);
  // Exit status 1 tells the build check that the text gave no command.
  if (!command) return 1;
  std::printf("CAscQuitProcess %d %d\n", static_cast<int>(command->GetClassType()),
              command->SaveMem(nullptr, 0));
  PosCommandDelete(command);
  return 0;
}
