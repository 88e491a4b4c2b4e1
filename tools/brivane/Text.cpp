// SPDX-License-Identifier: MIT
#include "Text.h"

#include <brivane/CodePage.h>

#include <cstdint>

namespace brivane_cli {
namespace {

void AppendHexEscape(unsigned char c, std::string& out) {
  // Each byte becomes four characters, for example 0x1B gives "\x1b": the high nibble first, then
  // the low one.
  static const char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[c >> 4];
  out += kDigits[c & 0xF];
}

enum class Controls { kKeep, kEscape, kEscapeButTab };

void AppendControl(unsigned char c, Controls controls, std::string& out) {
  // kKeep passes every control byte through. kEscapeButTab passes only the tab. Anything else is
  // escaped, using the short forms where they exist.
  if (controls == Controls::kKeep || (controls == Controls::kEscapeButTab && c == '\t')) {
    out += static_cast<char>(c);
  } else if (c == '\t') {
    out += "\\t";
  } else if (c == '\r') {
    out += "\\r";
  } else if (c == '\n') {
    out += "\\n";
  } else {
    AppendHexEscape(c, out);
  }
}

std::string FromCp932(const std::string& text, Controls controls) {
  std::string out;
  out.reserve(text.size());
  const size_t n = text.size();
  char32_t point = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // C0 controls and DEL are tested before decoding, so `controls` alone decides how they are
    // shown.
    if (c < 0x20 || c == 0x7F) {
      AppendControl(c, controls, out);
    } else if (const size_t length = PosCp932Decode(text.data() + i, n - i, point)) {
      PosCp932ToUtf8(text.data() + i, length, out);
      i += length - 1;
    } else {
      // Only this byte is given up: the next may start a character.
      AppendHexEscape(c, out);
    }
  }
  return out;
}

// The length of the UTF-8 sequence at `p` (of `left` bytes) and its code
// point, or 0 when it is not a valid, shortest-form sequence.
size_t DecodeUtf8(const unsigned char* p, size_t left, uint32_t& point) {
  const unsigned char c = p[0];
  size_t length;
  uint32_t least;
  if (c < 0x80) {
    point = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    // Leads C0 and C1 are excluded here, because they could only start overlong forms of ASCII.
    length = 2, point = c & 0x1F, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3, point = c & 0x0F, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4, point = c & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (left < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    point = (point << 6) | (p[k] & 0x3F);
  }
  // Worked example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9, which is at least 0x80, so it is
  // accepted. E0 80 80 gives 0, which is below 0x800, so it is rejected as overlong. ED A0 80
  // gives 0xD800, which is rejected as a surrogate.
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

std::string ShowCp932(const std::string& text, bool keepTab) {
  return FromCp932(text, keepTab ? Controls::kEscapeButTab : Controls::kEscape);
}

std::string Cp932ToUtf8(const std::string& text) { return FromCp932(text, Controls::kKeep); }

std::string ShowUtf8(const std::string& text) {
  std::string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    uint32_t point = 0;
    const size_t length = DecodeUtf8(p + i, n - i, point);
    if (length == 0) {
      AppendHexEscape(p[i], out);
      ++i;
      continue;
    }
    // C0 and C1 controls and DEL steer terminals; show them escaped.
    if (point < 0x20 || (point >= 0x7F && point < 0xA0)) {
      if (point < 0x80) {
        AppendControl(static_cast<unsigned char>(point), Controls::kEscape, out);
      } else {
        for (size_t k = 0; k < length; ++k) AppendHexEscape(p[i + k], out);
      }
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out;
}

bool Utf8ToCp932(const std::string& text, std::string& out) {
  out.clear();
  // Success needs PosUtf8ToCp932 to report that it consumed every input byte.
  return PosUtf8ToCp932(text.data(), text.size(), out) == text.size();
}

size_t ExcerptLength(const char* text, size_t length, size_t limit) {
  if (length <= limit) return length;
  size_t n = 0;
  while (n < limit) {
    const unsigned char c = static_cast<unsigned char>(text[n]);
    // A lead byte counts as a two-byte step. For example, with a limit of 60 and a lead byte at
    // offset 59, the step would reach 61, so the excerpt stops at 59.
    const size_t step = PosIsLeadByte(c) ? 2 : 1;
    if (n + step > limit) break;
    n += step;
  }
  return n;
}

}  // namespace brivane_cli
