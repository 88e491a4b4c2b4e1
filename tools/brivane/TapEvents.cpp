// SPDX-License-Identifier: MIT
#include "TapEvents.h"

#include <time.h>

#include <cstdio>
#include <memory>

#include "Json.h"
#include "JsonRenderer.h"
#include "Text.h"
#include "TextRenderer.h"

namespace brivane_cli {
namespace {

// The calendar fields of `at` and its milliseconds, in local time or UTC.
struct tm Fields(EventTime at, bool utc, int& milliseconds) {
  // The milliseconds are the remainder of the total count; for example, 5123 ms since the epoch
  // gives 5 s and 123 ms. The reentrant gmtime_r and localtime_r are used because connection
  // threads format times at once.
  const auto sinceEpoch = at.time_since_epoch();
  const time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
  milliseconds = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000);
  struct tm fields = {};
  if (utc) {
    gmtime_r(&seconds, &fields);
  } else {
    localtime_r(&seconds, &fields);
  }
  return fields;
}

// "hh:mm:ss.mmm" in local time, for people.
std::string ClockText(EventTime at) {
  int ms = 0;
  const struct tm t = Fields(at, false, ms);
  char text[32];
  // For example, 9:05:03 and 7 ms gives "09:05:03.007".
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.tm_hour, t.tm_min, t.tm_sec, ms);
  return text;
}

// ISO 8601 in UTC with milliseconds, for programs.
std::string IsoText(EventTime at) {
  int ms = 0;
  const struct tm t = Fields(at, true, ms);
  char text[48];
  // tm_year counts from 1900 and tm_mon from 0, so both are adjusted.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms);
  return text;
}

const char* Arrow(Direction direction) { return direction == Direction::kUp ? "→" : "←"; }
const char* DirectionName(Direction direction) {
  return direction == Direction::kUp ? "up" : "down";
}

// Overloads that let RenderItem pass either kind of item to the matching handler method.
void Deliver(Renderer& renderer, const CommandReading& command) { renderer.OnCommand(command); }
void Deliver(Renderer& renderer, const Skipped& skipped) { renderer.OnSkipped(skipped); }

// One item rendered alone by a renderer of the decode report: what it adds
// after the start of its text is the item.
template <class Item>
std::string RenderItem(Renderer& renderer, std::string& out, const std::string& name,
                       const Item& item) {
  renderer.BeginFile(name, Renderer::kUnknownSize);
  // Only the output added after BeginFile is returned: the item's own rendering, without whatever
  // the file's start wrote.
  const size_t start = out.size();
  Deliver(renderer, item);
  return out.substr(start);
}

}  // namespace

// Flattens pretty-printed JSON. Each newline and the indent after it become one space, or nothing
// next to an opening or closing bracket. For example, "{\n  \"a\": 1,\n  \"b\": 2\n}" becomes
// {"a": 1, "b": 2}.
std::string JsonOnOneLine(const std::string& pretty) {
  std::string line;
  line.reserve(pretty.size());
  for (size_t i = 0; i < pretty.size(); ++i) {
    if (pretty[i] != '\n') {
      line += pretty[i];
      continue;
    }
    while (i + 1 < pretty.size() && pretty[i + 1] == ' ') ++i;
    const char next = i + 1 < pretty.size() ? pretty[i + 1] : '\0';
    const char last = line.empty() ? '{' : line.back();
    if (last != '{' && last != '[' && next != '}' && next != ']') line += ' ';
  }
  return line;
}

// The object is left without its closing brace; callers append ", " members and the final "}".
std::string TapFormat::JsonHead(EventTime at, uint64_t connection, const char* kind) const {
  std::string head;
  JsonWriter json(head);
  json.BeginObject();
  json.Member("time", IsoText(at));
  // Connection 0 stands for none, as in the listening event; real connections count from 1.
  if (connection != 0) json.Member("connection", static_cast<unsigned long long>(connection));
  // Item events pass no kind; their item's own members follow the direction.
  if (kind) json.Member("kind", kind);
  return JsonOnOneLine(head);
}

std::string TapFormat::TextHead(EventTime at, uint64_t connection) const {
  return ClockText(at) + (connection != 0 ? " #" + std::to_string(connection) : "");
}

std::string TapFormat::Listening(EventTime at, const std::string& local,
                                 const std::string& target) const {
  if (!m_json)
    return TextHead(at, 0) + " listening on " + ShowUtf8(local) + ", relaying to " +
           ShowUtf8(target) + "\n";
  return JsonHead(at, 0, "listening") + ", \"listen\": " + JsonQuote(ShowUtf8(local)) +
         ", \"target\": " + JsonQuote(ShowUtf8(target)) + "}\n";
}

std::string TapFormat::Opened(EventTime at, uint64_t connection, const std::string& client,
                              const std::string& target) const {
  if (!m_json)
    return TextHead(at, connection) + " open: client " + ShowUtf8(client) + ", target " +
           ShowUtf8(target) + "\n";
  return JsonHead(at, connection, "open") + ", \"client\": " + JsonQuote(ShowUtf8(client)) +
         ", \"target\": " + JsonQuote(ShowUtf8(target)) + "}\n";
}

std::string TapFormat::Closed(EventTime at, uint64_t connection, const std::string& reason,
                              uint64_t up, uint64_t down) const {
  if (!m_json)
    return TextHead(at, connection) + " closed: " + reason + "; → " + std::to_string(up) +
           " bytes, ← " + std::to_string(down) + " bytes\n";
  return JsonHead(at, connection, "close") + ", \"reason\": " + JsonQuote(ShowUtf8(reason)) +
         ", \"bytes_up\": " + std::to_string(up) + ", \"bytes_down\": " + std::to_string(down) +
         "}\n";
}

// Each event renders into its own local string with a new renderer. In JSON, substr(1) drops the
// body's opening brace, so its members join this event's object after "direction".
template <class Item>
std::string TapFormat::ItemEvent(EventTime at, uint64_t connection, Direction direction,
                                 const Item& item) const {
  std::string rendered;
  if (!m_json) {
    const std::string name = TextHead(at, connection) + " " + Arrow(direction);
    return RenderItem(*MakeTextRenderer(rendered), rendered, name, item);
  }
  const std::string body = RenderItem(*MakeJsonRenderer(rendered), rendered, "", item);
  return JsonHead(at, connection, nullptr) + ", \"direction\": \"" + DirectionName(direction) +
         "\", " + JsonOnOneLine(body).substr(1) + "\n";
}

std::string TapFormat::CommandItem(EventTime at, uint64_t connection, Direction direction,
                                   const CommandReading& command) const {
  return ItemEvent(at, connection, direction, command);
}

std::string TapFormat::SkippedItem(EventTime at, uint64_t connection, Direction direction,
                                   const Skipped& skipped) const {
  return ItemEvent(at, connection, direction, skipped);
}

// The lock keeps events from different threads whole, and the flush makes each one appear as it
// happens.
void EventSink::Emit(const std::string& event) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_out.Write(event);
  m_out.Flush();
}

}  // namespace brivane_cli
