// SPDX-License-Identifier: MIT
// Code page 932 (Shift_JIS as Windows defines it): the encoding of every
// text of the library and of the protocol, on every platform; and its
// conversion to and from Unicode for hosts and tools that show or take
// text in UTF-8.
//
// The characters are the single bytes 0x00-0x7F (ASCII) and 0xA1-0xDF
// (half-width katakana, U+FF61-U+FF9F), and the double-byte characters that
// the operating system's code page 932 tables assign (the C library's iconv
// "CP932" on POSIX systems, the Windows code page 932 elsewhere). The bytes
// 0x80, 0xA0 and 0xFD-0xFF, unassigned pairs and a lead byte without its
// trail byte are no character.
#ifndef BRIVANE_CODEPAGE_H
#define BRIVANE_CODEPAGE_H

#include <brivane/Export.h>

#include <cstddef>
#include <string>

// Whether `byte` leads a double-byte character: 0x81-0x9F and 0xE0-0xFC. A
// lead byte followed by NUL counts as a single byte.
inline bool PosIsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Decodes the character at the start of `text`, of which `length` bytes may
// be read. Returns its byte count (1 or 2) and sets `point` to its Unicode
// code point; returns 0 and leaves `point` alone when the bytes start no
// character (or `length` is 0). The first double-byte character decoded in
// a process builds the tables, which may throw std::bad_alloc; nothing else
// throws.
BRIVANE_API size_t PosCp932Decode(const char* text, size_t length, char32_t& point);

// Writes the code page 932 form of the Unicode code point `point` into
// `out` and returns its byte count (1 or 2); returns 0, `out` untouched, when
// code page 932 has no character for it. A character with two forms gets the
// one Windows writes. May throw std::bad_alloc as PosCp932Decode does.
BRIVANE_API size_t PosCp932Encode(char32_t point, char out[2]);

// Appends the UTF-8 form of the `length` bytes of code page 932 text at
// `text` to `out`; each byte that starts no character becomes U+FFFD and the
// next byte is read afresh. NUL bytes are characters like any other. Returns
// the offset of the first byte that started no character, or `length` when
// every byte was part of one. May throw std::bad_alloc.
BRIVANE_API size_t PosCp932ToUtf8(const char* text, size_t length, std::string& out);

// Appends the code page 932 form of the `length` bytes of UTF-8 text at
// `text` to `out`, up to the first byte that does not start a valid UTF-8
// sequence or starts a character that code page 932 lacks. Returns that
// byte's offset, or `length` when all of the text was converted. May throw
// std::bad_alloc.
BRIVANE_API size_t PosUtf8ToCp932(const char* text, size_t length, std::string& out);

#endif  // BRIVANE_CODEPAGE_H
