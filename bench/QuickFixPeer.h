// SPDX-License-Identifier: MIT
// The peer engine for a tagged key=value protocol, behind a plain interface:
// its headers need an older language standard than the rest of the project,
// so they stay in QuickFixPeer.cpp alone.
#ifndef BRIVANE_BENCH_QUICKFIXPEER_H
#define BRIVANE_BENCH_QUICKFIXPEER_H

#include <cstddef>
#include <string>
#include <vector>

namespace brivane_bench {

// A well-formed FIX 4.4 message (BeginString, BodyLength, MsgType, the
// body, CheckSum) whose body holds one field per value, with tags from 5001
// on (user-defined tags, which need no data dictionary).
std::string MakeFixMessage(const std::vector<std::string>& values);

// Parses `message` into a FIX::Message with validation off, as a receiving
// engine does, and returns the number of body fields it found.
size_t ParseFixMessage(const std::string& message);

}  // namespace brivane_bench

#endif  // BRIVANE_BENCH_QUICKFIXPEER_H
