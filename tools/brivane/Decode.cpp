#include "Decode.h"

#include <brivane/Brivane.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "Describe.h"
#include "FrameScan.h"
#include "Json.h"
#include "Text.h"

namespace brivane_cli {
namespace {

// Width of the key column in the text report.
const size_t kKeyColumn = 28;
// Bytes of skipped text quoted in the text report and in JSON.
const size_t kTextExcerpt = 60;
const size_t kJsonExcerpt = 256;
// The report is handed to the flush callback once it grows past this.
const size_t kFlushSize = 1 << 20;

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
  int count = 0;
  std::vector<Reading> readings;
};

struct CommandReading {
  size_t offset = 0;
  size_t length = 0;
  const CPosCommandSchema* schema = nullptr;
  std::vector<FieldReading> fields;
  std::vector<std::pair<std::string, std::string>> unknown;
  int problems = 0;
};

enum class SkipKind { kNoFrame, kUnknownTag, kNotCreated };

struct Skipped {
  size_t offset;
  const char* bytes;
  size_t length;
  SkipKind kind;
  std::string tag;     // the frame's tag (unknown tag, not created)
  std::string detail;  // why no command came of it
};

const char* SkipReason(SkipKind kind) {
  switch (kind) {
    case SkipKind::kNoFrame: return "no-frame";
    case SkipKind::kUnknownTag: return "unknown-tag";
    case SkipKind::kNotCreated: return "not-created";
  }
  return "";
}

const char* StatusName(Status status) {
  switch (status) {
    case Status::kOk: return "ok";
    case Status::kEmpty: return "empty";
    case Status::kMissing: return "missing";
    case Status::kError: return "error";
  }
  return "";
}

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
  reading.index = reading.last = index;
  reading.key = Str(field.GetKey(index));
  try {
    CString value;
    reading.status = field.pfnGet(command, index, value) ? Status::kEmpty : Status::kOk;
    reading.value = Str(value);
  } catch (const CPosFindException&) {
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
  reading.key = Str(field.GetKey(static_cast<int>(first)));
  return reading;
}

// The items of an indexed field: those stored (the class reads them by
// their index), with the runs of 1..count that are missing between them.
void ReadItems(CPosCommandBase& command, const std::set<int>& stored, FieldReading& out) {
  const CPosFieldInfo& field = *out.field;
  out.count = field.pfnCount(command);
  long long next = 1;
  for (const int index : stored) {
    if (index >= 1 && index > next) out.readings.push_back(MissingItems(field, next, index - 1));
    out.readings.push_back(Read(command, field, index));
    out.readings.back().counted = index >= 1 && index <= out.count;
    if (index >= 1) next = static_cast<long long>(index) + 1;
  }
  if (next <= out.count) out.readings.push_back(MissingItems(field, next, out.count));
}

CommandReading ReadCommand(CPosCommandBase& command, size_t offset, size_t length) {
  CommandReading reading;
  reading.offset = offset;
  reading.length = length;
  reading.schema = PosCommandGetSchema(command.GetClassType());
  const CPosCommandSchema& schema = *reading.schema;
  // Which stored keys the class reads: a plain field's key, or an indexed
  // field's key with the index written as the getter writes it.
  std::vector<std::set<int>> stored(static_cast<size_t>(schema.nFieldCount));
  const CParamStringArray& params = command.GetParams();
  CString key, value;
  for (int i = 0; params.GetAt(i, key, value); ++i) {
    int index = 0;
    const CPosFieldInfo* field = schema.FindField(key, index);
    if (field && field->bIndexed &&
        std::strcmp(key.c_str() + std::strlen(field->pszKey), std::to_string(index).c_str()) == 0) {
      stored[static_cast<size_t>(field - schema.pFields)].insert(index);
    } else if (!field || field->bIndexed) {
      reading.unknown.emplace_back(Str(key), Str(value));
    }
  }
  for (int i = 0; i < schema.nFieldCount; ++i) {
    FieldReading field{&schema.pFields[i], 0, {}};
    if (field.field->bIndexed) {
      ReadItems(command, stored[static_cast<size_t>(i)], field);
    } else {
      field.readings.push_back(Read(command, *field.field, 0));
    }
    for (const Reading& r : field.readings) reading.problems += r.status == Status::kError;
    reading.fields.push_back(std::move(field));
  }
  reading.problems += static_cast<int>(reading.unknown.size());
  return reading;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// At most `limit` bytes of `text`, not cutting a double-byte character.
size_t ExcerptLength(const char* text, size_t length, size_t limit) {
  if (length <= limit) return length;
  size_t n = 0;
  while (n < limit) {
    const unsigned char c = static_cast<unsigned char>(text[n]);
    const size_t step = PosIsLeadByte(c) ? 2 : 1;
    if (n + step > limit) break;
    n += step;
  }
  return n;
}

std::string Shorten(const std::string& text, size_t limit) {
  const size_t n = ExcerptLength(text.data(), text.size(), limit);
  return n == text.size() ? text : text.substr(0, n) + "...";
}

std::string Pad(const std::string& shown, size_t width) {
  // Column widths count characters; the shown text is UTF-8.
  size_t columns = 0;
  for (const char c : shown) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return shown + std::string(columns < width ? width - columns : 1, ' ');
}

}  // namespace

class DecodeReport::Impl {
 public:
  Impl(bool json, std::string& out) : m_json(json), m_out(out), m_writer(out) {
    if (!m_json) return;
    m_writer.BeginObject();
    m_writer.Key("files");
    m_writer.BeginArray();
  }

  void SetFlush(std::function<void(std::string&)> flush) { m_flush = std::move(flush); }

  void Add(const std::string& text, const std::string& name) {
    m_name = ShowUtf8(name);
    m_commands = 0;
    m_problems = 0;
    if (m_json) {
      m_writer.BeginObject();
      m_writer.Member("file", m_name);
      m_writer.Member("size", static_cast<unsigned long long>(text.size()));
      m_writer.Key("items");
      m_writer.BeginArray();
    }
    // A NUL ends the text for the factory; files written by SaveFile end
    // with one, and several of them may follow one another.
    for (size_t start = 0; start <= text.size();) {
      size_t end = text.find('\0', start);
      if (end == std::string::npos) end = text.size();
      Walk(text.data() + start, end - start, start);
      start = end + 1;
    }
    if (m_json) {
      m_writer.EndArray();
      m_writer.Member("commands", m_commands);
      m_writer.Member("problems", m_problems);
      m_writer.EndObject();
    } else {
      m_out += m_name + ": " + std::to_string(m_commands) +
               (m_commands == 1 ? " command, " : " commands, ");
      m_out += m_problems == 0
                   ? std::string("no problems\n")
                   : std::to_string(m_problems) + (m_problems == 1 ? " problem\n" : " problems\n");
    }
    m_total += m_problems;
    Flush();
  }

  int Finish() {
    if (m_json) {
      m_writer.EndArray();
      m_writer.Member("problems", m_total);
      m_writer.EndObject();
      m_writer.Finish();
    }
    Flush();
    return m_total == 0 ? 0 : 1;
  }

 private:
  // The frames of one NUL-free stretch, found as a host's calls would find
  // them; `base` is the stretch's offset in the whole text.
  void Walk(const char* text, size_t length, size_t base) {
    FrameScan scan(text, length);
    size_t from = 0;
    size_t open = 0;
    while (scan.NextFrame(from, open)) {
      Gap(scan, text, from, open, base);
      int end = 0;
      CPosCommandPtr<> command(PosCommandCreate(text + open, end));
      if (command && end > 0) {
        ReportCommand(ReadCommand(*command, base + open, static_cast<size_t>(end)));
        from = open + static_cast<size_t>(end);
        continue;
      }
      const std::string tag = scan.TagAt(open);
      const std::string shown = Shorten(tag, 80);
      const size_t stop = scan.FrameEnd(open);
      Skipped skipped{base + open,           text + open, stop - open,
                      SkipKind::kUnknownTag, shown,       "unknown tag " + shown};
      if (PosCommandFindSchema(tag.c_str())) {
        skipped.kind = SkipKind::kNotCreated;
        skipped.detail = "no command could be made of this " + shown + " frame";
      }
      ReportSkipped(skipped);
      from = stop;
    }
    Gap(scan, text, from, length, base);
  }

  // Text between frames: blanks separate commands; anything else is noise,
  // reported with what became of its first "[".
  void Gap(const FrameScan& scan, const char* text, size_t from, size_t to, size_t base) {
    while (from < to && IsBlank(text[from])) ++from;
    while (to > from && IsBlank(text[to - 1])) --to;
    if (from == to) return;
    Skipped skipped{base + from,        text + from,   to - from,
                    SkipKind::kNoFrame, std::string(), "not part of any command"};
    const void* bracket = std::memchr(text + from, '[', to - from);
    if (bracket) {
      const size_t pos = static_cast<size_t>(static_cast<const char*>(bracket) - text);
      const std::string tag = Shorten(scan.TagAt(pos), 40);
      switch (scan.At(pos)) {
        case Opening::kNoEnd: skipped.detail = "\"[\" without \"]\""; break;
        case Opening::kNoClose: skipped.detail = tag + " is never closed"; break;
        case Opening::kNoHash:
          skipped.detail = "no \"#\" between " + tag + " and its closing tag";
          break;
        default: break;
      }
    }
    ReportSkipped(skipped);
  }

  void ReportCommand(const CommandReading& command) {
    ++m_commands;
    m_problems += command.problems;
    if (m_json) {
      JsonCommand(command);
    } else {
      TextCommand(command);
    }
    Flush();
  }

  void ReportSkipped(const Skipped& skipped) {
    ++m_problems;
    if (m_json) {
      JsonSkipped(skipped);
    } else {
      TextSkipped(skipped);
    }
    Flush();
  }

  std::string Where(size_t offset, size_t length) const {
    return m_name + " bytes " + std::to_string(offset) + "-" + std::to_string(offset + length - 1) +
           ": ";
  }

  void TextCommand(const CommandReading& command) {
    const CPosCommandSchema& schema = *command.schema;
    m_out += Where(command.offset, command.length) + schema.pszClass + " " + schema.pszTag +
             " type " + std::to_string(static_cast<int>(schema.nType)) + "\n";
    for (const FieldReading& field : command.fields) {
      if (field.readings.empty())
        m_out += "  " + Pad(std::string(field.field->pszKey) + "<n>", kKeyColumn) + "no items\n";
      for (const Reading& reading : field.readings) TextReading(reading);
    }
    for (const auto& pair : command.unknown)
      m_out += "  " + Pad(ShowCp932(pair.first), kKeyColumn) + "unknown key, text \"" +
               ShowCp932(pair.second) + "\"\n";
  }

  void TextReading(const Reading& reading) {
    std::string key = ShowCp932(reading.key);
    if (reading.last != reading.index) key += ".." + std::to_string(reading.last);
    std::string line = "  " + Pad(key, kKeyColumn);
    switch (reading.status) {
      case Status::kOk:
      case Status::kEmpty:
        line += reading.value.empty() ? "(empty)" : ShowCp932(reading.value);
        if (reading.text != reading.value) line += " (sent as \"" + ShowCp932(reading.text) + "\")";
        break;
      case Status::kMissing: line += "missing"; break;
      case Status::kError: line += "error: " + ShowCp932(reading.failure.message); break;
    }
    if (!reading.counted) line += " (not counted: a host reads items 1 to GetMaxNum)";
    m_out += line + "\n";
  }

  void TextSkipped(const Skipped& skipped) {
    const size_t n = ExcerptLength(skipped.bytes, skipped.length, kTextExcerpt);
    m_out += Where(skipped.offset, skipped.length) + "skipped, " + ShowCp932(skipped.detail) + "\n";
    m_out += "  \"" + ShowCp932(std::string(skipped.bytes, n)) + "\"";
    if (n < skipped.length) m_out += " and " + std::to_string(skipped.length - n) + " more bytes";
    m_out += "\n";
  }

  void JsonCommand(const CommandReading& command) {
    const CPosCommandSchema& schema = *command.schema;
    m_writer.BeginObject();
    m_writer.Member("kind", "command");
    m_writer.Member("offset", static_cast<unsigned long long>(command.offset));
    m_writer.Member("length", static_cast<unsigned long long>(command.length));
    m_writer.Member("class", schema.pszClass);
    m_writer.Member("tag", schema.pszTag);
    m_writer.Member("type", static_cast<int>(schema.nType));
    m_writer.Member("problems", command.problems);
    m_writer.Key("fields");
    m_writer.BeginArray();
    for (const FieldReading& field : command.fields) {
      if (!field.field->bIndexed) {
        JsonReading(field.readings.front(), field.field, false);
        continue;
      }
      m_writer.BeginObject();
      m_writer.Member("name", field.field->pszName);
      m_writer.Member("key", field.field->pszKey);
      m_writer.Member("indexed", true);
      m_writer.Member("count", field.count);
      m_writer.Key("items");
      m_writer.BeginArray();
      for (const Reading& reading : field.readings) JsonReading(reading, field.field, true);
      m_writer.EndArray();
      m_writer.EndObject();
    }
    m_writer.EndArray();
    m_writer.Key("unknown");
    m_writer.BeginArray();
    for (const auto& pair : command.unknown) {
      m_writer.BeginObject();
      m_writer.Member("key", Cp932ToUtf8(pair.first));
      m_writer.Member("text", Cp932ToUtf8(pair.second));
      m_writer.EndObject();
    }
    m_writer.EndArray();
    m_writer.EndObject();
  }

  void JsonReading(const Reading& reading, const CPosFieldInfo* field, bool item) {
    m_writer.BeginObject();
    if (item) {
      m_writer.Member("index", reading.index);
      if (reading.last != reading.index) m_writer.Member("last", reading.last);
    } else {
      m_writer.Member("name", field->pszName);
    }
    m_writer.Member("key", Cp932ToUtf8(reading.key));
    if (!item) m_writer.Member("indexed", false);
    m_writer.Member("status", StatusName(reading.status));
    if (item) m_writer.Member("counted", reading.counted);
    if (reading.status != Status::kMissing) m_writer.Member("text", Cp932ToUtf8(reading.text));
    if (reading.status == Status::kOk || reading.status == Status::kEmpty)
      m_writer.Member("value", Cp932ToUtf8(reading.value));
    if (reading.status == Status::kError) {
      m_writer.Key("error");
      m_writer.BeginObject();
      m_writer.Member("exception", reading.failure.exception);
      for (const auto& member : reading.failure.fields)
        m_writer.Member(member.first, Cp932ToUtf8(member.second));
      m_writer.EndObject();
      m_writer.Member("message", Cp932ToUtf8(reading.failure.message));
    }
    m_writer.EndObject();
  }

  void JsonSkipped(const Skipped& skipped) {
    const size_t n = ExcerptLength(skipped.bytes, skipped.length, kJsonExcerpt);
    m_writer.BeginObject();
    m_writer.Member("kind", "skipped");
    m_writer.Member("offset", static_cast<unsigned long long>(skipped.offset));
    m_writer.Member("length", static_cast<unsigned long long>(skipped.length));
    m_writer.Member("reason", SkipReason(skipped.kind));
    m_writer.Member("detail", Cp932ToUtf8(skipped.detail));
    if (!skipped.tag.empty()) m_writer.Member("tag", Cp932ToUtf8(skipped.tag));
    m_writer.Member("text", Cp932ToUtf8(std::string(skipped.bytes, n)));
    m_writer.Member("truncated", n < skipped.length);
    m_writer.EndObject();
  }

  void Flush() {
    if (m_flush && m_out.size() >= kFlushSize) m_flush(m_out);
  }

  bool m_json;
  std::string& m_out;
  JsonWriter m_writer;
  std::function<void(std::string&)> m_flush;
  std::string m_name;
  long long m_commands = 0;
  long long m_problems = 0;
  long long m_total = 0;
};

DecodeReport::DecodeReport(bool json, std::string& out) : m_impl(new Impl(json, out)) {}
DecodeReport::~DecodeReport() = default;
void DecodeReport::SetFlush(std::function<void(std::string&)> flush) {
  m_impl->SetFlush(std::move(flush));
}
void DecodeReport::Add(const std::string& text, const std::string& name) {
  m_impl->Add(text, name);
}
int DecodeReport::Finish() { return m_impl->Finish(); }

int DecodeText(const std::string& text, const DecodeOptions& options, std::string& out) {
  DecodeReport report(options.json, out);
  report.Add(text, options.name);
  return report.Finish();
}

}  // namespace brivane_cli
