// SPDX-License-Identifier: MIT
#include "TextRenderer.h"

#include "Text.h"

namespace brivane_cli {
namespace {

// Width of the key column.
const size_t kKeyColumn = 28;
// Bytes of a skipped stretch quoted.
const size_t kExcerpt = 60;

// Bytes that do not have the form 10xxxxxx each start a character. For example, a six-byte key of
// two three-byte characters counts 2, which gets 26 blanks for width 28. Text at or over the width
// still gets one blank.
std::string Pad(const std::string& shown, size_t width) {
  // Column widths count characters; the shown text is UTF-8.
  size_t columns = 0;
  for (const char c : shown) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return shown + std::string(columns < width ? width - columns : 1, ' ');
}

std::string ReadingLine(const Reading& reading) {
  std::string key = ShowCp932(reading.key);
  // An item run is shown as a range, for example key "3..7" when index 3 through last 7 read
  // alike.
  if (reading.last != reading.index) key += ".." + std::to_string(reading.last);
  std::string line = "  " + Pad(key, kKeyColumn);
  switch (reading.status) {
    case Status::kOk:
    case Status::kEmpty:
      line += reading.value.empty() ? "(empty)" : ShowCp932(reading.value);
      // When the decoded value differs from the text sent, the raw text is shown too.
      if (reading.text != reading.value) line += " (sent as \"" + ShowCp932(reading.text) + "\")";
      break;
    case Status::kMissing: line += "missing"; break;
    case Status::kError: line += "error: " + ShowCp932(reading.failure.message); break;
  }
  // This note is added after any status.
  if (!reading.counted) line += " (not counted: a host reads items 1 to GetMaxNum)";
  return line + "\n";
}

std::string Count(long long n, const char* one, const char* many) {
  return std::to_string(n) + (n == 1 ? one : many);
}

class TextRenderer final : public Renderer {
 public:
  explicit TextRenderer(std::string& out) : m_out(out) {}

  void BeginFile(const std::string& name, unsigned long long) override { m_name = name; }

  void OnCommand(const CommandReading& command) override {
    const CPosCommandSchema& schema = *command.schema;
    m_out += Where(command.offset, command.length) + schema.pszClass + " " + schema.pszTag +
             " type " + std::to_string(static_cast<int>(schema.nType)) + "\n";
    for (const FieldReading& field : command.fields) {
      if (field.readings.empty())
        m_out += "  " + Pad(std::string(field.field->pszKey) + "<n>", kKeyColumn) + "no items\n";
      for (const Reading& reading : field.readings) m_out += ReadingLine(reading);
    }
    for (const auto& pair : command.unknown)
      m_out += "  " + Pad(ShowCp932(pair.first), kKeyColumn) + "unknown key, text \"" +
               ShowCp932(pair.second) + "\"\n";
  }

  void OnSkipped(const Skipped& skipped) override {
    // The quote is cut at kExcerpt bytes without splitting a double-byte character. The remainder,
    // counted against the whole stretch, is reported as "more bytes".
    const size_t n = ExcerptLength(skipped.excerpt.data(), skipped.length, kExcerpt);
    m_out += Where(skipped.offset, skipped.length) + "skipped, " + ShowCp932(skipped.detail) + "\n";
    m_out += "  \"" + ShowCp932(skipped.excerpt.substr(0, n)) + "\"";
    if (n < skipped.length) m_out += " and " + std::to_string(skipped.length - n) + " more bytes";
    m_out += "\n";
  }

  void EndFile(unsigned long long, long long commands, long long problems) override {
    // Count picks the singular only for exactly 1, for example "1 command, " against "0 commands,
    // ".
    m_out += m_name + ": " + Count(commands, " command, ", " commands, ");
    m_out +=
        problems == 0 ? std::string("no problems\n") : Count(problems, " problem\n", " problems\n");
  }

  // The text report has no closing words.
  void Finish(long long) override {}

 private:
  // "<name> bytes <first>-<last>: ", the start of an item's first line.
  std::string Where(size_t offset, size_t length) const {
    // The range is inclusive: offset 10 with length 5 shows "bytes 10-14".
    return m_name + " bytes " + std::to_string(offset) + "-" + std::to_string(offset + length - 1) +
           ": ";
  }

  std::string& m_out;
  std::string m_name;
};

}  // namespace

std::unique_ptr<Renderer> MakeTextRenderer(std::string& out) {
  return std::unique_ptr<Renderer>(new TextRenderer(out));
}

}  // namespace brivane_cli
