// SPDX-License-Identifier: MIT
#include "Json.h"

namespace brivane_cli {

// Quotes, backslashes and control bytes are escaped. Bytes 0x80 and above are copied as they are,
// so multi-byte UTF-8 passes through whole.
std::string JsonQuote(const std::string& utf8) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char ch : utf8) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\u00";
          out += kDigits[c >> 4];
          out += kDigits[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

void JsonWriter::NewLine() {
  m_out += '\n';
  // Each open container adds two spaces of indentation, so a member of an object inside an array
  // is indented four spaces.
  m_out.append(2 * m_hasItems.size(), ' ');
}

void JsonWriter::BeforeValue() {
  // A value that follows Key stays on the key's line, after ": ".
  if (m_afterKey) {
    m_afterKey = false;
    return;
  }
  // A value outside any container gets no comma and no new line.
  if (m_hasItems.empty()) return;
  // Every value except the first in its container is preceded by a comma.
  if (m_hasItems.back()) m_out += ',';
  m_hasItems.back() = true;
  NewLine();
}

void JsonWriter::Key(const char* name) {
  BeforeValue();
  m_out += JsonQuote(name);
  m_out += ": ";
  m_afterKey = true;
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  m_out += bracket;
  m_hasItems.push_back(false);
}

void JsonWriter::Close(char bracket) {
  const bool hadItems = m_hasItems.back();
  m_hasItems.pop_back();
  // The entry is popped before NewLine, so a closing bracket is indented at its parent's level. An
  // empty container closes on its own line, as "[]" or "{}".
  if (hadItems) NewLine();
  m_out += bracket;
}

void JsonWriter::String(const std::string& utf8) {
  BeforeValue();
  m_out += JsonQuote(utf8);
}

void JsonWriter::Int(long long value) {
  BeforeValue();
  m_out += std::to_string(value);
}

void JsonWriter::UInt(unsigned long long value) {
  BeforeValue();
  m_out += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  m_out += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  m_out += "null";
}

}  // namespace brivane_cli
