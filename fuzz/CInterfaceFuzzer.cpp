// SPDX-License-Identifier: MIT
// The C interface under arbitrary bytes and arbitrary calls.
//
// The input is a script and a text: two bytes give the script's length, the
// script follows, and the rest is protocol text. The text is walked with
// brv_parse and with PosCommandCreate, which must agree; then each script
// step calls one function of the interface on one of the commands (or on
// none), with names, indexes, texts, numbers and buffer sizes taken from the
// script. Every call must keep the interface's contracts: a known status
// that the error record repeats, texts never NULL, buffers filled within
// their size as snprintf fills them, refused puts that change nothing.
#include <brivane/Brivane.h>
#include <brivane/brivane_c.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"

namespace {

using brivane_fuzz::Escaped;

// The script, read a little at a time; zeros once it runs out.
class Script {
 public:
  Script(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Done() const { return m_at >= m_size; }
  uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  uint64_t Number() {
    uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | Byte();
    return value;
  }
  // Up to 32 bytes, as the script gives them (NULs included, cut there by
  // the functions that take NUL-terminated text).
  std::string Text() {
    const size_t length = Byte() % 33;
    std::string text;
    for (size_t i = 0; i < length && !Done(); ++i) text += static_cast<char>(Byte());
    return text;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

void CheckRecord(brv_status status) {
  BRIVANE_FUZZ_CHECK(status >= BRV_OK && status <= BRV_INTERNAL, std::to_string(status));
  const brv_error* e = brv_last_error();
  BRIVANE_FUZZ_CHECK(e->status == status, brv_status_name(status));
  for (const char* text : {e->message, e->exception, e->key, e->data, e->type, e->min, e->max,
                           e->class_name, e->tag, e->function, e->file})
    BRIVANE_FUZZ_CHECK(text != nullptr, brv_status_name(status));
  BRIVANE_FUZZ_CHECK((status == BRV_OK) == (e->message[0] == '\0'), e->message);
  BRIVANE_FUZZ_CHECK(status != BRV_INTERNAL, e->message);
}

// Calls a buffer-filling function with a buffer of a size the script picks
// (around the size the text needs, or none) and checks the snprintf rules;
// returns the text when the call succeeded.
template <class Fill>
bool Filled(Script& script, Fill&& fill, std::string* text = nullptr) {
  size_t needed = 0;
  const brv_status query = fill(nullptr, 0, &needed);
  CheckRecord(query);
  if (query != BRV_BUFFER_TOO_SMALL) {
    BRIVANE_FUZZ_CHECK(query != BRV_OK, "a size query cannot succeed");
    BRIVANE_FUZZ_CHECK(needed == 0, "a failure gives no size");
    return false;
  }
  BRIVANE_FUZZ_CHECK(needed >= 1, "the NUL needs a byte");
  const uint8_t pick = script.Byte();
  const size_t size = pick < 64 ? needed : pick < 128 ? needed - 1 : pick % (needed + 2);
  std::vector<char> buffer(size);  // exactly `size`: a byte written beyond is caught
  size_t again = 0;
  const brv_status status = fill(size ? buffer.data() : nullptr, size, &again);
  CheckRecord(status);
  BRIVANE_FUZZ_CHECK(status == (size >= needed ? BRV_OK : BRV_BUFFER_TOO_SMALL),
                     brv_status_name(status));
  BRIVANE_FUZZ_CHECK(again == needed, "the same size twice");
  if (size > 0) BRIVANE_FUZZ_CHECK(buffer[std::min(size, needed) - 1] == '\0', "NUL-terminated");
  if (status == BRV_OK && text) text->assign(buffer.data(), needed - 1);
  return status == BRV_OK;
}

std::string WrittenText(brv_command* command) {
  size_t needed = 0;
  brv_command_write(command, nullptr, 0, &needed);
  std::string text(needed, '\0');
  BRIVANE_FUZZ_CHECK(brv_command_write(command, &text[0], needed, &needed) == BRV_OK, "write");
  text.pop_back();
  return text;
}

// A field name: one of the class's (an accessor name or a key, in some
// case), or any text of the script.
std::string FieldName(Script& script, brv_command* command) {
  const uint8_t pick = script.Byte();
  const brv_class_info* info = brv_class(brv_command_class_type(command));
  if (pick >= 224 || !info || info->field_count == 0) return script.Text();
  const brv_field_info* field = brv_field(info->class_type, pick % info->field_count);
  std::string name = pick & 1 ? field->key : field->name;
  if (pick & 2)
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return name;
}

int Index(Script& script) { return static_cast<int>(script.Byte() % 8) - 2; }

void Get(Script& script, brv_command* command) {
  const std::string field = FieldName(script, command);
  const int index = Index(script);
  Filled(script, [&](char* buf, size_t size, size_t* needed) {
    return brv_get(command, field.c_str(), index, buf, size, needed);
  });
  long long value = 0;
  CheckRecord(brv_get_int(command, field.c_str(), index, &value));
  unsigned long long unsignedValue = 0;
  CheckRecord(brv_get_uint(command, field.c_str(), index, &unsignedValue));
  int count = 0;
  CheckRecord(brv_count(command, field.c_str(), &count));
  int indexes[4] = {0, 0, 0, 0};
  size_t stored = 0;
  CheckRecord(brv_indexes(command, field.c_str(), indexes, script.Byte() % 5, &stored));
  const std::string key = script.Text();
  Filled(script, [&](char* buf, size_t size, size_t* needed) {
    return brv_get_raw(command, key.c_str(), buf, size, needed);
  });
}

// A put that succeeds can be read back; one that fails changes nothing.
void Put(Script& script, brv_command* command) {
  const std::string field = FieldName(script, command);
  const int index = Index(script);
  const std::string before = WrittenText(command);
  const uint8_t how = script.Byte() % 3;
  const std::string text = script.Text();
  const uint64_t number = script.Number();
  const brv_status status =
      how == 0   ? brv_put(command, field.c_str(), index, text.c_str())
      : how == 1 ? brv_put_int(command, field.c_str(), index, static_cast<long long>(number))
                 : brv_put_uint(command, field.c_str(), index, number);
  CheckRecord(status);
  if (status != BRV_OK) {
    BRIVANE_FUZZ_CHECK(WrittenText(command) == before, Escaped(field) + "=" + Escaped(text));
    return;
  }
  size_t needed = 0;
  const brv_status read = brv_get(command, field.c_str(), index, nullptr, 0, &needed);
  BRIVANE_FUZZ_CHECK(read == BRV_BUFFER_TOO_SMALL, Escaped(field) + ": " + brv_status_name(read));
}

// Conversion both ways: text without bad bytes travels there and back.
void Convert(Script& script) {
  const std::string bytes = script.Text();
  std::string utf8;
  if (!Filled(
          script,
          [&](char* buf, size_t size, size_t* needed) {
            return brv_cp932_to_utf8(bytes.data(), bytes.size(), buf, size, needed);
          },
          &utf8))
    return;
  std::string back;
  const bool clean = utf8.find("\xef\xbf\xbd") == std::string::npos;
  const bool converted = Filled(
      script,
      [&](char* buf, size_t size, size_t* needed) {
        return brv_utf8_to_cp932(utf8.data(), utf8.size(), buf, size, needed);
      },
      &back);
  if (!clean || !converted) return;
  std::string again;
  Filled(
      script,
      [&](char* buf, size_t size, size_t* needed) {
        return brv_cp932_to_utf8(back.data(), back.size(), buf, size, needed);
      },
      &again);
  BRIVANE_FUZZ_CHECK(again.empty() || again == utf8, Escaped(bytes));
}

void Misc(Script& script, std::vector<brv_command*>& commands) {
  const std::string name = script.Text();
  int type = -1;
  CheckRecord(brv_class_find(name.c_str(), &type));
  brv_command* made = nullptr;
  const int asked = static_cast<int>(script.Byte()) - 100;
  CheckRecord(brv_command_new(asked, &made));
  BRIVANE_FUZZ_CHECK((made != nullptr) == (asked >= 0 && asked < 28), std::to_string(asked));
  if (made) commands.push_back(made);
  // Arguments that must be refused, whatever else is wrong.
  CheckRecord(brv_put(nullptr, name.c_str(), 0, name.c_str()));
  BRIVANE_FUZZ_CHECK(brv_last_error()->status == BRV_BAD_ARGUMENT, "NULL command");
}

void RunStep(Script& script, std::vector<brv_command*>& commands) {
  const uint8_t op = script.Byte();
  brv_command* command = commands.empty() ? nullptr : commands[script.Byte() % commands.size()];
  switch (op % 5) {
    case 0:
      if (command) Get(script, command);
      break;
    case 1:
      if (command) Put(script, command);
      break;
    case 2:
      if (command)
        Filled(script, [&](char* buf, size_t size, size_t* needed) {
          return brv_command_write(command, buf, size, needed);
        });
      break;
    case 3: Convert(script); break;
    default: Misc(script, commands); break;
  }
}

// Walks `text` both ways; they must find the same commands at the same
// offsets. Keeps the C commands.
std::vector<brv_command*> Walk(const std::string& text) {
  std::vector<brv_command*> commands;
  const std::string terminated =
      brivane_fuzz::TextOf(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  const std::vector<char> bytes(text.begin(), text.end());  // no NUL after them
  size_t offset = 0;
  int cppOffset = 0;
  for (;;) {
    brv_command* command = nullptr;
    const brv_status status = brv_parse(bytes.data(), bytes.size(), &offset, &command);
    CheckRecord(status);
    CPosCommandPtr<> cpp(PosCommandCreate(terminated.c_str(), cppOffset));
    BRIVANE_FUZZ_CHECK((status == BRV_OK) == (cpp != nullptr), brv_status_name(status));
    if (status != BRV_OK) return commands;
    BRIVANE_FUZZ_CHECK(offset == static_cast<size_t>(cppOffset), std::to_string(offset));
    BRIVANE_FUZZ_CHECK(brv_command_class_type(command) == cpp->GetClassType(), cpp->GetTagKey());
    commands.push_back(command);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t scriptLength = size < 2 ? 0 : std::min<size_t>(size - 2, data[0] << 8 | data[1]);
  const size_t textStart = std::min<size_t>(size, 2 + scriptLength);
  Script script(data + std::min<size_t>(size, 2), scriptLength);
  std::vector<brv_command*> commands =
      Walk(std::string(reinterpret_cast<const char*>(data) + textStart, size - textStart));
  for (int steps = 0; steps < 64 && !script.Done(); ++steps) RunStep(script, commands);
  for (brv_command* command : commands) brv_command_free(command);
  return 0;
}
