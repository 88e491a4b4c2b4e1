// SPDX-License-Identifier: MIT
// Code page 932 text for the terminal and for JSON, and the other way round
// for values typed on the command line.
//
// Shown text is UTF-8. A byte that does not start a valid code page 932
// character is written as \xNN (lower-case hex, as Python's backslashreplace
// does), so no stray byte ever reaches the terminal.
#ifndef BRIVANE_CLI_TEXT_H
#define BRIVANE_CLI_TEXT_H

#include <cstddef>
#include <string>

namespace brivane_cli {

// Code page 932 bytes as UTF-8 for one line of terminal output: control
// characters are escaped too (\t, \r, \n, else \xNN) unless `keepTab` lets a
// tab through. Never throws except std::bad_alloc.
std::string ShowCp932(const std::string& text, bool keepTab = false);

// Code page 932 bytes as UTF-8 for JSON strings: control characters are kept
// (the JSON writer escapes them); only invalid bytes become \xNN.
std::string Cp932ToUtf8(const std::string& text);

// Text that claims to be UTF-8 (file names, arguments) made safe to show:
// valid characters are kept, control characters and invalid bytes escaped.
std::string ShowUtf8(const std::string& text);

// Converts UTF-8 `text` to code page 932 into `out`. False when `text` is not
// valid UTF-8 or holds a character that code page 932 has no byte form for.
bool Utf8ToCp932(const std::string& text, std::string& out);

// How many of the `length` code page 932 bytes at `text` make an excerpt of
// at most `limit` bytes that does not cut a double-byte character.
size_t ExcerptLength(const char* text, size_t length, size_t limit);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_TEXT_H
