// SPDX-License-Identifier: MIT
/*
 * A host of the C interface, in C: walks the bundled sample (embedded at
 * build time), writes each command back and compares, reads and writes
 * fields, and checks an error's fields. Exit status 0 when all is well.
 *
 * Built two ways from this one source: as an ordinary C program against the
 * shared library, and for Windows with Microsoft's conventions (clang-cl,
 * lld-link, brivane.lib) with no C run-time at all: its own entry point and
 * three kernel32 functions declared by hand.
 */
#include <brivane/brivane_c.h>

#include "sample_text.h"

static void say(const char* text);

static int failures;

static size_t length_of(const char* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

static int same_bytes(const char* a, const char* b, size_t n) {
  size_t i;
  for (i = 0; i < n; ++i)
    if (a[i] != b[i]) return 0;
  return 1;
}

static int same(const char* a, const char* b) {
  return length_of(a) == length_of(b) && same_bytes(a, b, length_of(a));
}

static void check(int ok, const char* what) {
  if (ok) return;
  say("FAILED: ");
  say(what);
  say("\n");
  ++failures;
}

static void say_number(int n) {
  char digits[12];
  int i = 11;
  digits[i] = '\0';
  do {
    digits[--i] = (char)('0' + n % 10);
    n /= 10;
  } while (n > 0 && i > 0);
  say(digits + i);
}

/* Large buffers live outside the stack: a freestanding build has no stack
   probe for big frames. */
static char text[2048];

/* Walks the sample as a receiving host does; each command is written back
   exactly as it came (each line of the sample is one command and CR LF). */
static int walk_sample(void) {
  const char* sample = (const char*)kSample;
  size_t offset = 0, start = 0, needed = 0;
  int count = 0;
  brv_command* command = NULL;
  while (brv_parse(sample, sizeof kSample, &offset, &command) == BRV_OK) {
    long long version = 0;
    ++count;
    check(brv_get_int(command, "VersionOfCommand", 0, &version) == BRV_OK && version == 1,
          "every sample command has version 1");
    check(brv_command_write(command, text, sizeof text, &needed) == BRV_OK, "write back");
    check(needed == offset + 2 - start + 1 && same_bytes(text, sample + start, needed - 1),
          "the command is written back as it came");
    brv_command_free(command);
    start = offset + 2;
  }
  check(brv_last_error()->status == BRV_INCOMPLETE, "the walk ends with no further frame");
  return count;
}

/* Builds an answer field by field and reads it back. */
static void build_answer(void) {
  static const char expected[] =
      "[AscQuitProcess]#VersionOfCommand=1#SequenceNumber=399#Result=0: Success#"
      "[AscQuitProcess]\r\n";
  brv_command* answer = NULL;
  int type = -1;
  size_t needed = 0;
  long long sequence = 0;
  check(brv_class_find("ascquitprocess", &type) == BRV_OK && type == 19, "class by tag");
  check(brv_command_new(type, &answer) == BRV_OK, "new command");
  check(brv_put_int(answer, "VersionOfCommand", 0, 1) == BRV_OK, "put a number");
  check(brv_put(answer, "SequenceNumber", 0, "399") == BRV_OK, "put a text");
  check(brv_put(answer, "Result", 0, "0: Success") == BRV_OK, "put an enumeration");
  check(brv_get_int(answer, "SequenceNumber", 0, &sequence) == BRV_OK && sequence == 399,
        "read a number");
  check(brv_command_write(answer, NULL, 0, &needed) == BRV_BUFFER_TOO_SMALL &&
            needed == sizeof expected,
        "the size first");
  check(brv_command_write(answer, text, needed, &needed) == BRV_OK && same(text, expected),
        "then the text");
  brv_command_free(answer);
}

/* A refused number leaves the exception's fields in the error record. */
static void check_error(void) {
  brv_command* command = NULL;
  const brv_error* error;
  check(brv_command_new(18, &command) == BRV_OK, "new command");
  check(brv_put_int(command, "SequenceNumber", 0, 0) == BRV_BAD_VALUE, "0 is refused");
  error = brv_last_error();
  check(error->status == BRV_BAD_VALUE, "status in the record");
  check(same(error->exception, "CTypeChangeException"), "exception");
  check(same(error->key, "SequenceNumber") && same(error->data, "0"), "key and data");
  check(same(error->type, "DWORD") && same(error->min, "1") && same(error->max, "999999"),
        "type and range");
  check(same(error->class_name, "") && same(error->tag, ""), "no enumeration fields");
  check(brv_get(command, "SequenceNumber", 0, text, sizeof text, NULL) == BRV_MISSING &&
            same(brv_last_error()->exception, "CPosFindException"),
        "nothing was stored");
  brv_command_free(command);
}

static int host_main(void) {
  const int count = walk_sample();
  check(count == 28, "28 commands in the sample");
  build_answer();
  check_error();
  say_number(count);
  say(failures ? " commands; the C host FAILED\n" : " commands; the C host is content\n");
  return failures ? 1 : 0;
}

#if defined(_MSC_VER)
/* Freestanding: kernel32 only, declared here, linked through an import
   library made from a three-line .def file. */
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long handle);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned code);

static void say(const char* message) {
  unsigned long written = 0;
  WriteFile(GetStdHandle((unsigned long)-11), message, (unsigned long)length_of(message), &written,
            NULL);
}

void __cdecl mainCRTStartup(void) { ExitProcess((unsigned)host_main()); }
#else
#include <stdio.h>

static void say(const char* message) { fputs(message, stdout); }

int main(void) { return host_main(); }
#endif
