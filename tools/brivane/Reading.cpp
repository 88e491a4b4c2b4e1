// SPDX-License-Identifier: MIT
#include "Reading.h"

#include <brivane/Brivane.h>

#include <cstring>
#include <string>

#include "Describe.h"
#include "Text.h"

namespace brivane_cli {
namespace {

// Each exception's string members become named pairs, and DescribeFailure supplies the message.
Failure FailureOf(const CTypeChangeException& e) {
  return Failure{"CTypeChangeException",
                 {{"data", Str(e.m_strData)},
                  {"type", Str(e.m_strType)},
                  {"key", Str(e.m_strKey)},
                  {"min", Str(e.m_strMin)},
                  {"max", Str(e.m_strMax)}},
                 DescribeFailure(e)};
}

Failure FailureOf(const CTagFindException& e) {
  return Failure{"CTagFindException",
                 {{"class", Str(e.m_strClass)},
                  {"tag", Str(e.m_strTag)},
                  {"key", Str(e.m_strKey)},
                  {"data", Str(e.m_strData)}},
                 DescribeFailure(e)};
}

Failure FailureOf(const CGetNullData& e) {
  return Failure{
      "CGetNullData", {{"class", Str(e.m_strClass)}}, "empty " + Str(e.m_strClass) + " value"};
}

// Item `index` of `field` (0 for a plain field) through the class's getter.
Reading Read(CPosCommandBase& command, const CPosFieldInfo& field, int index) {
  Reading reading;
  // A plain field is read as index 0. When index equals last, the reading is a single item, not a
  // run.
  reading.index = reading.last = index;
  reading.key = Str(field.GetKey(index));
  try {
    CString value;
    // A getter that returns true counts as an empty value (kEmpty); one that returns false counts
    // as kOk.
    reading.status = field.pfnGet(command, index, value) ? Status::kEmpty : Status::kOk;
    reading.value = Str(value);
  } catch (const CPosFindException&) {
    // Returns before the raw-text lookup, so a missing reading keeps an empty text.
    reading.status = Status::kMissing;
    return reading;
  } catch (const CTypeChangeException& e) {
    reading.status = Status::kError;
    reading.failure = FailureOf(e);
  } catch (const CTagFindException& e) {
    reading.status = Status::kError;
    reading.failure = FailureOf(e);
  } catch (const CGetNullData& e) {
    reading.status = Status::kError;
    reading.failure = FailureOf(e);
  }
  // The raw parameter text is looked up by key. If the key is not found, the text is left empty
  // and the status does not change.
  try {
    reading.text = Str(command.GetParams().GetData(reading.key.c_str()));
  } catch (const CPosFindException&) {
  }
  return reading;
}

Reading MissingItems(const CPosFieldInfo& field, long long first, long long last) {
  Reading reading;
  reading.index = first;
  reading.last = last;
  // The default status is kept. The key is the one for the run's first index.
  reading.key = Str(field.GetKey(static_cast<int>(first)));
  return reading;
}

// The items of an indexed field: those stored (the class reads them by
// their index), with the runs of 1..count that are missing between them.
void ReadItems(CPosCommandBase& command, FieldReading& out) {
  const CPosFieldInfo& field = *out.field;
  out.count = field.pfnCount(command);
  long long next = 1;
  for (const int index : field.pfnIndexes(command)) {
    // Example: with count 5 and indexes 2 and 4, the readings are missing 1..1, then 2, then
    // missing 3..3, then 4, and finally missing 5..5 after the loop.
    if (index >= 1 && index > next) out.readings.push_back(MissingItems(field, next, index - 1));
    out.readings.push_back(Read(command, field, index));
    // Indexes below 1 or above count are read but marked as not counted. An index below 1 also
    // leaves `next` unchanged.
    out.readings.back().counted = index >= 1 && index <= out.count;
    if (index >= 1) next = static_cast<long long>(index) + 1;
  }
  if (next <= out.count) out.readings.push_back(MissingItems(field, next, out.count));
}

// True when a field of the class reads `key`: a plain field's key, or an
// indexed field's key with the index written as the getter writes it.
bool IsRead(const CPosCommandSchema& schema, const CString& key) {
  int index = 0;
  const CPosFieldInfo* field = schema.FindField(key, index);
  // For an indexed field, the rest of the key must be the index exactly as to_string writes it. So
  // a key "X01" found with index 1 does not match "1", and the parameter is reported as unknown.
  return field && (!field->bIndexed || std::strcmp(key.c_str() + std::strlen(field->pszKey),
                                                   std::to_string(index).c_str()) == 0);
}

CommandReading ReadCommand(CPosCommandBase& command, uint64_t offset, uint64_t length) {
  CommandReading reading;
  reading.offset = offset;
  reading.length = length;
  reading.schema = PosCommandGetSchema(command.GetClassType());
  const CPosCommandSchema& schema = *reading.schema;
  CString key, value;
  for (int i = 0; command.GetParams().GetAt(i, key, value); ++i)
    if (!IsRead(schema, key)) reading.unknown.emplace_back(Str(key), Str(value));
  for (int i = 0; i < schema.nFieldCount; ++i) {
    FieldReading field{&schema.pFields[i], 0, {}};
    if (field.field->bIndexed) {
      ReadItems(command, field);
    } else {
      field.readings.push_back(Read(command, *field.field, 0));
    }
    // Adds the bool, so each kError reading counts as 1.
    for (const Reading& r : field.readings) reading.problems += r.status == Status::kError;
    reading.fields.push_back(std::move(field));
  }
  reading.problems += static_cast<int>(reading.unknown.size());
  return reading;
}

std::string Shorten(const std::string& text, size_t limit) {
  const size_t n = ExcerptLength(text.data(), text.size(), limit);
  // "..." is added only when the text was cut.
  return n == text.size() ? text : text.substr(0, n) + "...";
}

// Why no command came of a stretch, in words; `tag` is its tag as shown.
std::string Detail(const SkippedStretch& stretch, const std::string& tag) {
  // Frame kinds are described by their tag. The other kinds are explained by the first opening, or
  // by the fallback text.
  switch (stretch.kind) {
    case SkipKind::kUnknownTag: return "unknown tag " + tag;
    case SkipKind::kNotCreated: return "no command could be made of this " + tag + " frame";
    case SkipKind::kNoFrame:
    case SkipKind::kTooLong: break;
  }
  switch (stretch.opening) {
    case FirstOpening::kNoEnd: return "\"[\" without \"]\"";
    case FirstOpening::kNoClose: return tag + " is never closed";
    case FirstOpening::kNoHash: return "no \"#\" between " + tag + " and its closing tag";
    case FirstOpening::kTooLong: return tag + " is not closed within the largest frame read";
    case FirstOpening::kNone: break;
  }
  return "not part of any command";
}

// The walk turned into readings.
class StreamReader final : public WalkHandler {
 public:
  explicit StreamReader(ReadingHandler& handler) : m_handler(handler) {}

  void OnCommand(CPosCommandBase& command, uint64_t offset, uint64_t length) override {
    m_handler.OnCommand(ReadCommand(command, offset, length));
  }

  // A frame's tag is reported with it; a stray opening's only in the words.
  void OnSkipped(const SkippedStretch& stretch) override {
    const bool frame =
        stretch.kind == SkipKind::kUnknownTag || stretch.kind == SkipKind::kNotCreated;
    // A frame's tag is cut to 80 bytes; a stray opening's tag is cut to 40 and appears only in the
    // detail text.
    const std::string tag = Shorten(stretch.tag, frame ? 80 : 40);
    m_handler.OnSkipped(Skipped{stretch.offset, stretch.excerpt, stretch.length, stretch.kind,
                                frame ? tag : std::string(), Detail(stretch, tag)});
  }

 private:
  ReadingHandler& m_handler;
};

}  // namespace

class ReadingStream::Impl {
 public:
  // m_reader is declared before m_walk, so it is built first and is ready for the reference that
  // m_walk keeps.
  explicit Impl(ReadingHandler& handler) : m_reader(handler), m_walk(m_reader) {}
  StreamReader m_reader;
  StreamWalk m_walk;
};

ReadingStream::ReadingStream(ReadingHandler& handler) : m_impl(new Impl(handler)) {}
ReadingStream::~ReadingStream() = default;
void ReadingStream::Feed(const char* data, size_t length) { m_impl->m_walk.Feed(data, length); }
void ReadingStream::Finish() { m_impl->m_walk.Finish(); }

void ReadText(const std::string& text, ReadingHandler& handler) {
  ReadingStream stream(handler);
  // The whole text is fed in one call, and then Finish ends the walk.
  stream.Feed(text.data(), text.size());
  stream.Finish();
}

}  // namespace brivane_cli
