// SPDX-License-Identifier: MIT
// Helpers for the C interface's tests: commands that free themselves, texts
// read through the interface's buffer functions, and the sample.
#ifndef BRIVANE_TESTS_CINTERFACETESTSUPPORT_H
#define BRIVANE_TESTS_CINTERFACETESTSUPPORT_H

#include <brivane/brivane_c.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace brivane_test {

struct CommandFree {
  void operator()(brv_command* command) const { brv_command_free(command); }
};
typedef std::unique_ptr<brv_command, CommandFree> CCommand;

// A new empty command of class `type`.
inline CCommand NewCommand(int type) {
  brv_command* command = nullptr;
  EXPECT_EQ(brv_command_new(type, &command), BRV_OK) << type;
  return CCommand(command);
}

// The first command in `text`.
inline CCommand ParseOne(const std::string& text) {
  size_t offset = 0;
  brv_command* command = nullptr;
  EXPECT_EQ(brv_parse(text.data(), text.size(), &offset, &command), BRV_OK)
      << text << ": " << brv_last_error()->message;
  return CCommand(command);
}

// Calls a buffer-filling function twice, for the size and for the text;
// `status` receives the first failure, or BRV_OK.
template <class Fill>
std::string Filled(Fill&& fill, brv_status* status = nullptr) {
  size_t needed = 0;
  brv_status result = fill(nullptr, 0, &needed);
  std::string text;
  if (result == BRV_BUFFER_TOO_SMALL) {
    text.assign(needed, '\0');
    result = fill(&text[0], text.size(), &needed);
    text.resize(needed - 1);
  }
  if (status) *status = result;
  return text;
}

// The value of `field` item `index` as brv_get gives it; "" on failure.
inline std::string Get(brv_command* command, const char* field, int index = 0,
                       brv_status* status = nullptr) {
  return Filled([&](char* buf, size_t size,
                    size_t* needed) { return brv_get(command, field, index, buf, size, needed); },
                status);
}

// The command's text as brv_command_write gives it, without the NUL.
inline std::string Text(brv_command* command) {
  return Filled([&](char* buf, size_t size, size_t* needed) {
    return brv_command_write(command, buf, size, needed);
  });
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Sample() { return ReadFile(BRIVANE_SAMPLE_PATH); }

}  // namespace brivane_test

#endif  // BRIVANE_TESTS_CINTERFACETESTSUPPORT_H
