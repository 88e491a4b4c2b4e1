// SPDX-License-Identifier: MIT
#include <brivane/PosLog.h>

#include <cerrno>
#include "Commands.h"

#include "Describe.h"
#include "Interrupt.h"
#include "LogFollow.h"
#include "LogView.h"
#include "Text.h"

namespace brivane_cli {
namespace {

const char kHelp[] =
    "Usage: brivane log [--follow] [FILE]\n"
    "Show a diagnostic log oldest entry first: the ring is unrolled from just\n"
    "after its newest text. Messages are converted from code page 932 to\n"
    "UTF-8; hex dump lines are shown as they are. When the ring has cut into\n"
    "the oldest entry, a bracketed line says how much was left out.\n"
    "\n"
    "Without FILE, read this program's own log, $TEMP/Brivane(brivane).Log.\n"
    "Each host program keeps its own, as $TEMP/Brivane(<program file name>).Log.\n"
    "\n"
    "  -f, --follow  show the entries written from now on as they come, until\n"
    "                interrupted (Ctrl-C, SIGTERM); the file is looked at every\n"
    "                100 ms, and a bracketed line says when more than the ring\n"
    "                holds was written between two looks. A file that does not\n"
    "                exist yet is waited for.\n"
    "  -h, --help    show this help\n"
    "\n"
    "Exit status: 0 on success (with --follow: when interrupted), 2 for a usage\n"
    "error or a log that cannot be read.\n";

// How often --follow looks at the file.
const int kFollowMilliseconds = 100;

const char kLostNote[] =
    "[more than the ring holds was written since the last look: older entries were lost]\n";

// Reads the log at `path` into `bytes`; false with `error` set when it
// cannot, and `missing` when it does not exist (yet, or any more).
bool ReadLog(const std::string& path, std::string& bytes, std::string& error, bool& missing) {
  bytes.clear();
  errno = 0;
  const bool ok = ReadFile(path, bytes, error);
  missing = !ok && errno == ENOENT;
  return ok;
}

// Waits until the log at `path` can be read into `bytes`, saying once that
// it waits; false when interrupted first or the file cannot be read.
// `waited` tells whether it was missing at first.
bool AwaitLog(const std::string& path, std::string& bytes, std::FILE* err, bool& waited) {
  std::string error;
  bool missing = false;
  waited = false;
  while (!ReadLog(path, bytes, error, missing)) {
    if (!missing) {
      Write(err, "brivane log: cannot read " + ShowUtf8(path) + ": " + error + "\n");
      return false;
    }
    if (!waited) Write(err, "brivane log: waiting for " + ShowUtf8(path) + " to appear\n");
    waited = true;
    PauseUnlessInterrupted(kFollowMilliseconds);
    if (Interrupted()) return false;
  }
  return true;
}

// Shows what is written to the log at `path` from now on, until interrupted.
int FollowLog(const std::string& path, Output& out, std::FILE* err) {
  CatchInterrupts();
  std::string bytes;
  bool waited = false;
  if (!AwaitLog(path, bytes, err, waited)) return Interrupted() ? kExitOk : kExitFailure;
  // A file that was not there when the watch began holds only new text.
  LogFollower follower(waited ? std::string() : bytes);
  while (!Interrupted()) {
    PauseUnlessInterrupted(kFollowMilliseconds);
    // A file that went away is waited for again; its successor is new text.
    if (!AwaitLog(path, bytes, err, waited)) return Interrupted() ? kExitOk : kExitFailure;
    if (waited) follower = LogFollower(std::string());
    bool lost = false;
    const std::string text = follower.Next(bytes, lost);
    if (lost) out.Write(kLostNote);
    out.Write(text);
    out.Flush();
  }
  return kExitOk;
}

}  // namespace

int RunLog(const std::vector<std::string>& argv, Output& out, std::FILE* err) {
  Args args;
  int status = kExitOk;
  if (!ParseCommandLine({"log", kHelp, {{"follow", 'f', false}}}, argv, out, err, args, status))
    return status;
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
  if (args.Has("follow")) return FollowLog(path, out, err);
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
