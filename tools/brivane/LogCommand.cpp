#include <brivane/PosLog.h>

#include "Commands.h"
#include "Describe.h"
#include "LogView.h"
#include "Text.h"

namespace brivane_cli {
namespace {

const char kHelp[] =
    "Usage: brivane log [FILE]\n"
    "Show a diagnostic log oldest entry first: the ring is unrolled from just\n"
    "after its newest text. Messages are converted from code page 932 to\n"
    "UTF-8; hex dump lines are shown as they are. When the ring has cut into\n"
    "the oldest entry, a bracketed line says how much was left out.\n"
    "\n"
    "Without FILE, read this program's own log, $TEMP/Brivane(brivane).Log.\n"
    "Each host program keeps its own, as $TEMP/Brivane(<program file name>).Log.\n"
    "\n"
    "  -h, --help  show this help\n"
    "\n"
    "Exit status: 0 on success, 2 for a usage error or a log that cannot be read.\n";

}  // namespace

int RunLog(const std::vector<std::string>& argv, Output& out, std::FILE* err) {
  Args args;
  int status = kExitOk;
  if (!ParseCommandLine({"log", kHelp, {}}, argv, out, err, args, status)) return status;
  if (args.operands.size() > 1) return UsageError(err, "log", "too many arguments");
  const bool own = args.operands.empty();
  const std::string path = own ? Str(PosLogGetPath()) : args.operands.front();
  if (path.empty()) {
    Write(
        err,
        "brivane log: there is no log to show: TEMP is not set (or not usable), and a host keeps\n"
        "its log only in the TEMP directory, this program's as $TEMP/Brivane(brivane).Log\n");
    return kExitFailure;
  }
  std::string bytes, error;
  if (!ReadFile(path, bytes, error)) {
    Write(err, "brivane log: cannot read " + ShowUtf8(path) + ": " + error + "\n");
    return kExitFailure;
  }
  std::vector<std::string> notes;
  const std::string text = UnrollLog(bytes, notes);
  for (const std::string& note : notes)
    Write(err, "brivane log: " + ShowUtf8(path) + ": " + note + "\n");
  if (text.empty()) Write(err, "brivane log: " + ShowUtf8(path) + " holds no entries yet\n");
  out.Write(text);
  return kExitOk;
}

}  // namespace brivane_cli
