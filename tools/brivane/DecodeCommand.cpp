// SPDX-License-Identifier: MIT
#include "Commands.h"
#include "Decode.h"
#include "Input.h"
#include "Text.h"

namespace brivane_cli {
namespace {

const char kHelp[] =
    "Usage: brivane decode [--json] [FILE]...\n"
    "Walk protocol text with PosCommandCreate as a host does and show each\n"
    "command: its class, tag, class type and byte range, then every field of\n"
    "its class read through the class's getter: the typed value, 'missing', or\n"
    "the error that the getter raised with the exception's fields. Keys that\n"
    "the class has no field for, and text that yields no command (noise,\n"
    "unknown tags, frames without '#'), are shown with their byte ranges.\n"
    "Text is shown in UTF-8; bytes that are not code page 932 appear as \\xNN.\n"
    "\n"
    "With no FILE, or when FILE is -, read standard input.\n"
    "\n"
    "  --json      write one JSON document (its shape is in README.md)\n"
    "  -h, --help  show this help\n"
    "\n"
    "Exit status: 0 when every command decoded and every present field\n"
    "converted, 1 when anything was wrong, 2 for a usage error or a file that\n"
    "cannot be read.\n";

}  // namespace

namespace {

// Decodes one input as its bytes come; false when it could not be read.
bool DecodeInput(const std::string& file, DecodeReport& decoder, std::FILE* err) {
  Input input(file);
  // This displayable name serves the error messages, while Begin gets the raw name, which
  // Impl::Begin passes through ShowUtf8 itself.
  const std::string shown = file == "-" ? "standard input" : ShowUtf8(file);
  if (!input.Ok()) {
    Write(err, "brivane decode: cannot read " + shown + ": " + input.Error() + "\n");
    return false;
  }
  decoder.Begin(file == "-" ? "<stdin>" : file, input.Size());
  static char buffer[1 << 16];
  long n;
  while ((n = input.Read(buffer, sizeof buffer)) > 0) decoder.Feed(buffer, static_cast<size_t>(n));
  // End is called even after a read error, so the bytes read before it are still decoded and
  // reported.
  decoder.End();
  if (n < 0) Write(err, "brivane decode: cannot read " + shown + ": " + input.Error() + "\n");
  // A read of 0 marks the end of the input; a negative one is a failure and makes this input count
  // as unreadable.
  return n == 0;
}

}  // namespace

int RunDecode(const std::vector<std::string>& argv, std::FILE*, Output& out, std::FILE* err) {
  Args args;
  int status = kExitOk;
  if (!ParseCommandLine({"decode", kHelp, {{"json", 0, false}}}, argv, out, err, args, status))
    return status;
  std::vector<std::string> files = args.operands;
  // No operand means standard input, named "-" as a user may write it.
  if (files.empty()) files.push_back("-");

  // On a terminal or a pipe each item is written and flushed as it comes,
  // so that a live connection can be watched.
  const bool live = !StandardOutputIsFile();
  // The report buffers output between flushes; whatever Finish renders after the last flush is
  // written out below.
  std::string report;
  DecodeReport decoder(args.Has("json"), report);
  decoder.SetFlush(
      [&out, live](std::string& text) {
        out.Write(text);
        text.clear();
        if (live) out.Flush();
      },
      live);
  bool unreadable = false;
  // Every file is decoded even after one fails to read, and all of them go into the one report.
  for (const std::string& file : files) unreadable |= !DecodeInput(file, decoder, err);
  status = decoder.Finish();
  out.Write(report);
  // A file that could not be read outweighs problems found in the texts: the exit status is 2
  // rather than 1.
  return unreadable ? kExitFailure : status;
}

}  // namespace brivane_cli
