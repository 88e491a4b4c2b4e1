#include "Commands.h"
#include "Decode.h"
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

int RunDecode(const std::vector<std::string>& argv, std::FILE* in, Output& out, std::FILE* err) {
  Args args;
  int status = kExitOk;
  if (!ParseCommandLine({"decode", kHelp, {{"json", 0, false}}}, argv, out, err, args, status))
    return status;
  std::vector<std::string> files = args.operands;
  if (files.empty()) files.push_back("-");

  std::string report;
  DecodeReport decoder(args.Has("json"), report);
  decoder.SetFlush([&out](std::string& text) {
    out.Write(text);
    text.clear();
  });
  bool unreadable = false;
  std::string error;
  for (const std::string& file : files) {
    std::string bytes;
    if (file == "-") {
      if (!ReadAll(in, bytes)) {
        Write(err, "brivane decode: cannot read standard input\n");
        unreadable = true;
        continue;
      }
      decoder.Add(bytes, "<stdin>");
    } else if (ReadFile(file, bytes, error)) {
      decoder.Add(bytes, file);
    } else {
      Write(err, "brivane decode: cannot read " + ShowUtf8(file) + ": " + error + "\n");
      unreadable = true;
    }
  }
  status = decoder.Finish();
  out.Write(report);
  return unreadable ? kExitFailure : status;
}

}  // namespace brivane_cli
