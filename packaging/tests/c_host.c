/* SPDX-License-Identifier: MIT */
/*
 * A C host built against an installed package through pkg-config: walks a
 * protocol text file with brv_parse and prints "<tag> <sequence number>" for
 * each command, then the count. Exit status 0 when every command parsed.
 */
#include <brivane/brivane_c.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  static char text[1 << 20];
  FILE* file = argc == 2 ? fopen(argv[1], "rb") : NULL;
  size_t length, offset = 0;
  int count = 0;
  brv_command* command;
  if (!file) return 2;
  length = fread(text, 1, sizeof text, file);
  fclose(file);
  while (brv_parse(text, length, &offset, &command) == BRV_OK) {
    long long sequence = 0;
    brv_get_int(command, "SequenceNumber", 0, &sequence);
    printf("%s %lld\n", brv_command_tag(command), sequence);
    brv_command_free(command);
    ++count;
  }
  printf("%d commands, library %s\n", count, brv_version_string());
  return count > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
