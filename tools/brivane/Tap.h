// SPDX-License-Identifier: MIT
// brivane tap: a TCP relay between a client and its target that decodes
// both directions as the bytes pass.
//
// Each accepted connection gets a connection to the target and two threads,
// one per direction, each with a blocking loop: receive a piece, send it on
// unchanged, feed it to that direction's reader, report what it decides. A
// connection's number counts from 1 in order of acceptance.
//
// When one side finishes sending, the other side is told the same (its
// sending side is shut down) and the connection stays until both have
// finished; when one side breaks, or the target cannot be reached, both are
// closed. Memory per connection is two receive buffers and two readers, so
// bounded by twice the reader's bound.
#ifndef BRIVANE_CLI_TAP_H
#define BRIVANE_CLI_TAP_H

#include <cstdio>
#include <string>

#include "Commands.h"
#include "TcpSocket.h"

namespace brivane_cli {

struct TapOptions {
  Endpoint listen;
  Endpoint target;
  std::string targetText;  // the target as the user wrote it
  bool json = false;       // JSON Lines instead of text
  // Raw capture: each connection's bytes into <capture>.<n>.up (client to
  // target) and <capture>.<n>.down; "" for none.
  std::string capture;
};

// Relays and reports until SIGINT or SIGTERM, writing events to `out` and
// failures of the tap itself to `err`. Returns kExitOk after an interrupt,
// kExitFailure when it cannot listen or a capture file could not be written.
// Throws only std::bad_alloc, and only before it listens.
int RunTapRelay(const TapOptions& options, Output& out, std::FILE* err);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_TAP_H
