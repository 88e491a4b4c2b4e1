// SPDX-License-Identifier: MIT
// A small writer of one pretty-printed JSON document into a string, for the
// tool's --json output. Strings must be UTF-8 (Text.h makes them so).
#ifndef BRIVANE_CLI_JSON_H
#define BRIVANE_CLI_JSON_H

#include <cstdint>
#include <string>
#include <vector>

namespace brivane_cli {

class JsonWriter {
 public:
  // Appends to `out`, which the caller may flush and clear between calls.
  explicit JsonWriter(std::string& out) : m_out(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }
  // The member name of the next value inside an object.
  void Key(const char* name);

  void String(const std::string& utf8);
  void Int(long long value);
  void UInt(unsigned long long value);
  void Bool(bool value);
  void Null();

  // Shorthands for a member with its value.
  template <class T>
  void Member(const char* name, const T& value) {
    Key(name);
    Value(value);
  }

  // A finished document ends with a newline.
  void Finish() { m_out += '\n'; }

 private:
  void Value(const std::string& v) { String(v); }
  void Value(const char* v) { String(v); }
  void Value(bool v) { Bool(v); }
  void Value(int v) { Int(v); }
  void Value(long v) { Int(v); }
  void Value(long long v) { Int(v); }
  void Value(unsigned v) { UInt(v); }
  void Value(unsigned long v) { UInt(v); }
  void Value(unsigned long long v) { UInt(v); }

  void Open(char bracket);
  void Close(char bracket);
  // Writes the separator and indentation that come before a value.
  void BeforeValue();
  void NewLine();

  std::string& m_out;
  std::vector<bool> m_hasItems;  // per open container: holds a value yet
  bool m_afterKey = false;
};

// `text` as a quoted JSON string literal.
std::string JsonQuote(const std::string& utf8);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_JSON_H
