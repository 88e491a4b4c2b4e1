// SPDX-License-Identifier: MIT
// What brivane tap reports, as text for people or as JSON Lines: the
// listening socket, each connection opened and closed, and each item decoded
// in either direction. Items have the shape that brivane decode gives them,
// under a time stamp, the connection's number and the direction.
#ifndef BRIVANE_CLI_TAPEVENTS_H
#define BRIVANE_CLI_TAPEVENTS_H

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "Commands.h"
#include "Reading.h"

namespace brivane_cli {

enum class Direction {
  kUp,    // client to target, shown as "→", in JSON "up"
  kDown,  // target to client, shown as "←", in JSON "down"
};

typedef std::chrono::system_clock::time_point EventTime;

// Formats one event each; every result is whole lines (one line for JSON).
// Stateless apart from the form; throws only std::bad_alloc.
class TapFormat {
 public:
  explicit TapFormat(bool json) : m_json(json) {}

  std::string Listening(EventTime at, const std::string& local, const std::string& target) const;
  std::string Opened(EventTime at, uint64_t connection, const std::string& client,
                     const std::string& target) const;
  // The end of a connection: why, and the bytes relayed each way.
  std::string Closed(EventTime at, uint64_t connection, const std::string& reason, uint64_t up,
                     uint64_t down) const;
  std::string CommandItem(EventTime at, uint64_t connection, Direction direction,
                          const CommandReading& command) const;
  std::string SkippedItem(EventTime at, uint64_t connection, Direction direction,
                          const Skipped& skipped) const;

 private:
  // The members that stand first in every JSON event, open for more.
  std::string JsonHead(EventTime at, uint64_t connection, const char* kind) const;
  // "hh:mm:ss.mmm #n " or "hh:mm:ss.mmm #n → ", the start of a text event.
  std::string TextHead(EventTime at, uint64_t connection) const;
  template <class Item>
  std::string ItemEvent(EventTime at, uint64_t connection, Direction direction,
                        const Item& item) const;

  bool m_json;
};

// Pretty-printed JSON on one line: the line breaks and indentation between
// members become single blanks (none inside brackets). Strings are left as
// they are: the JSON writer escapes every line break inside them.
std::string JsonOnOneLine(const std::string& pretty);

// Standard output shared by the tap's threads: each event is written whole
// and flushed at once, so that a watcher sees it as it happens.
class EventSink {
 public:
  explicit EventSink(Output& out) : m_out(out) {}
  void Emit(const std::string& event);

 private:
  std::mutex m_lock;
  Output& m_out;
};

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_TAPEVENTS_H
