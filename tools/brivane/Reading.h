// SPDX-License-Identifier: MIT
// The decoder's reading model: text walked into commands and skipped
// stretches, and every field of each command read through its class's
// getter into plain structures that the renderers show. All texts are code
// page 932 bytes as stored; the renderers convert them.
#ifndef BRIVANE_CLI_READING_H
#define BRIVANE_CLI_READING_H

#include <brivane/FieldSchema.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Walk.h"

namespace brivane_cli {

enum class Status { kOk, kEmpty, kMissing, kError };

// A getter's failure: the exception's class and fields, and one line for it.
struct Failure {
  std::string exception;
  std::vector<std::pair<const char*, std::string>> fields;
  std::string message;
};

// One read of a key through the class's getter, or a run of missing items.
struct Reading {
  long long index = 0;
  long long last = 0;  // the last index of a run of missing items
  std::string key;
  Status status = Status::kMissing;
  bool counted = true;  // within 1..count, where a host reads items
  std::string text;     // as stored
  std::string value;    // the getter's value in its text form
  Failure failure;
};

struct FieldReading {
  const CPosFieldInfo* field;
  int count = 0;  // GetMaxNum of an indexed field
  std::vector<Reading> readings;
};

struct CommandReading {
  uint64_t offset = 0;  // in the whole text
  uint64_t length = 0;
  const CPosCommandSchema* schema = nullptr;
  std::vector<FieldReading> fields;  // every field of the class, in schema order
  std::vector<std::pair<std::string, std::string>> unknown;  // pairs no field reads
  int problems = 0;                                          // field errors and unknown keys
};

struct Skipped {
  uint64_t offset;      // in the whole text
  std::string excerpt;  // the stretch's first bytes, at most kPosReaderExcerpt
  uint64_t length;
  SkipKind kind;
  std::string tag;     // the frame's tag, shortened ("" for kNoFrame)
  std::string detail;  // why no command came of it
};

// What a text's reading is handed to, item by item in text order.
class ReadingHandler {
 public:
  virtual void OnCommand(const CommandReading& command) = 0;
  virtual void OnSkipped(const Skipped& skipped) = 0;

 protected:
  ~ReadingHandler() = default;
};

// Reads any bytes as a host would, as they arrive, and hands every command
// and every skipped stretch to the handler. A NUL ends the text for the
// factory; files written by SaveFile end with one, and several may follow
// one another. Work is linear in the bytes, and what is held is bounded by
// the largest frame read, whatever the length of the stream. Throws
// std::bad_alloc, and whatever the handler throws.
class ReadingStream {
 public:
  explicit ReadingStream(ReadingHandler& handler);
  ~ReadingStream();
  ReadingStream(const ReadingStream&) = delete;
  ReadingStream& operator=(const ReadingStream&) = delete;

  // Reads the next bytes and hands on what they decide.
  void Feed(const char* data, size_t length);
  // Ends the stream and hands on the rest.
  void Finish();

 private:
  class Impl;
  std::unique_ptr<Impl> m_impl;
};

// The whole of `text` read at once.
void ReadText(const std::string& text, ReadingHandler& handler);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_READING_H
