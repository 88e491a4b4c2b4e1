// SPDX-License-Identifier: MIT
#include "LiveCommands.h"
#include "Tap.h"
#include "Text.h"

namespace brivane_cli {
namespace {

// Shown by ParseCommandLine for -h or --help.
const char kHelp[] =
    "Usage: brivane tap [--json] [--output FILE] LISTEN_ADDR:PORT TARGET_ADDR:PORT\n"
    "Relay TCP connections: accept each connection on LISTEN_ADDR:PORT, connect\n"
    "it to TARGET_ADDR:PORT, and pass the bytes both ways unchanged while each\n"
    "direction is decoded as 'brivane decode' does. Every event is shown as it\n"
    "happens with its local time, the connection's number (#1, #2, ...) and the\n"
    "direction: '→' client to target, '←' target to client. Connections opened\n"
    "and closed are shown with the reason for closing. Port 0 listens on any\n"
    "free port; the first line says which. An IPv6 address goes in brackets.\n"
    "\n"
    "When one side stops sending, the other side is told so; when one side\n"
    "breaks, both are closed. Runs until interrupted (Ctrl-C, SIGTERM).\n"
    "\n"
    "  --json         write JSON Lines: one object per event; its shape is in\n"
    "                 README.md\n"
    "  --output FILE  keep a raw copy of each connection's bytes: client to\n"
    "                 target in FILE.<n>.up, target to client in FILE.<n>.down\n"
    "  -h, --help     show this help\n"
    "\n"
    "Exit status: 0 when interrupted, 2 for a usage error, an address that\n"
    "cannot be listened on, or a capture file that could not be written.\n";

}  // namespace

// In the option table, "json" takes no value, while "output" takes one and has the short form -o.
// On Windows the line is still parsed, so --help works, before the command fails.
int RunTap(const std::vector<std::string>& argv, Output& out, std::FILE* err) {
  Args args;
  int status = kExitOk;
  if (!ParseCommandLine({"tap", kHelp, {{"json", 0, false}, {"output", 'o', true}}}, argv, out, err,
                        args, status))
    return status;
#if defined(_WIN32)
  Write(err, "brivane tap: not available in the Windows build\n");
  return kExitFailure;
#else
  // Exactly two operands are needed: the listen address, then the target.
  if (args.operands.size() != 2)
    return UsageError(err, "tap", "expected LISTEN_ADDR:PORT TARGET_ADDR:PORT");
  TapOptions options;
  std::string error;
  // The first endpoint that fails to parse stops parsing, and its error text is shown.
  if (!ParseEndpoint(args.operands[0], options.listen, error) ||
      !ParseEndpoint(args.operands[1], options.target, error))
    return UsageError(err, "tap", ShowUtf8(error));
  // Kept as typed, for the listening and open events.
  options.targetText = args.operands[1];
  options.json = args.Has("json");
  options.capture = args.Value("output");
  // An empty capture name means no capture in TapOptions, so an explicitly empty --output is
  // rejected rather than silently ignored.
  if (args.Has("output") && options.capture.empty())
    return UsageError(err, "tap", "--output needs a file name");
  return RunTapRelay(options, out, err);
#endif
}

}  // namespace brivane_cli
