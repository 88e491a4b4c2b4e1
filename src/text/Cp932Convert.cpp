// SPDX-License-Identifier: MIT
// Code page 932 to and from Unicode. The single-byte characters are fixed;
// the double-byte ones come from the operating system's tables, read once
// into two flat tables the first time a double-byte character is needed.
#include <brivane/CodePage.h>

#include <cstdint>
#include <vector>

#include "platform/Cp932Codec.h"

namespace brivane {
namespace {

const char32_t kReplacement = 0xFFFD;

bool IsTrailByte(unsigned trail) { return trail >= 0x40 && trail <= 0xFC && trail != 0x7F; }

// A double-byte form, lead byte times 256 plus trail byte, as a table slot.
size_t Slot(unsigned lead, unsigned trail) { return (lead - 0x80) * 0x100 + trail; }

struct Tables {
  std::vector<uint16_t> decode;  // by Slot: the code point, 0 for none
  std::vector<uint16_t> encode;  // by code point: the form (a byte or a pair), 0 for none

  Tables() : decode(0x80 * 0x100, 0), encode(0x10000, 0) {
    for (unsigned c = 1; c < 0x80; ++c) encode[c] = static_cast<uint16_t>(c);
    for (unsigned c = 0xA1; c <= 0xDF; ++c) encode[0xFF61 + c - 0xA1] = static_cast<uint16_t>(c);
    platform::Cp932Codec codec;
    if (codec.Ok()) ReadPairs(codec);
  }

  // Every pair the system assigns; a code point with several forms gets the
  // one the system's own encoder picks.
  void ReadPairs(platform::Cp932Codec& codec) {
    std::vector<uint32_t> shared;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!PosIsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrailByte(trail)) continue;
        const uint32_t point =
            codec.Decode(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
        if (point == 0 || point > 0xFFFF) continue;
        decode[Slot(lead, trail)] = static_cast<uint16_t>(point);
        if (encode[point] == 0)
          encode[point] = static_cast<uint16_t>(lead << 8 | trail);
        else
          shared.push_back(point);
      }
    }
    for (uint32_t point : shared) {
      const uint16_t form = codec.Encode(point);
      if (form != 0 && DecodesTo(form, point)) encode[point] = form;
    }
  }

  bool DecodesTo(uint16_t form, uint32_t point) const {
    if (form < 0x80) return point == form;
    if (form < 0x100) return form >= 0xA1 && form <= 0xDF && point == 0xFF61u + (form - 0xA1u);
    return PosIsLeadByte(static_cast<unsigned char>(form >> 8)) &&
           decode[Slot(form >> 8, form & 0xFF)] == point;
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

void AppendUtf8(char32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
    return;
  }
  char bytes[4];
  size_t n = point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
  // Continuation bytes from the last one back, then the lead byte.
  for (size_t i = n - 1; i > 0; --i, point >>= 6)
    bytes[i] = static_cast<char>(0x80 | (point & 0x3F));
  static const unsigned char kLeadMarks[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  bytes[0] = static_cast<char>(kLeadMarks[n] | point);
  out.append(bytes, n);
}

// The scalar value of the shortest-form UTF-8 sequence at `p` (`length`
// bytes readable) and its byte count; 0 when there is none.
size_t ReadUtf8(const unsigned char* p, size_t length, char32_t& point) {
  if (p[0] < 0x80) {
    point = p[0];
    return 1;
  }
  size_t n;
  if (p[0] >= 0xC2 && p[0] <= 0xDF)
    n = 2;
  else if (p[0] >= 0xE0 && p[0] <= 0xEF)
    n = 3;
  else if (p[0] >= 0xF0 && p[0] <= 0xF4)
    n = 4;
  else
    return 0;
  if (length < n) return 0;
  char32_t value = p[0] & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    value = value << 6 | (p[i] & 0x3F);
  }
  static const char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[n] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  point = value;
  return n;
}

}  // namespace
}  // namespace brivane

size_t PosCp932Decode(const char* text, size_t length, char32_t& point) {
  if (length == 0) return 0;
  const unsigned char c = static_cast<unsigned char>(text[0]);
  if (c < 0x80) {
    point = c;
    return 1;
  }
  if (c >= 0xA1 && c <= 0xDF) {
    point = 0xFF61 + (c - 0xA1);
    return 1;
  }
  if (!PosIsLeadByte(c) || length < 2) return 0;
  const uint16_t found =
      brivane::TheTables().decode[brivane::Slot(c, static_cast<unsigned char>(text[1]))];
  if (found == 0) return 0;
  point = found;
  return 2;
}

size_t PosCp932Encode(char32_t point, char out[2]) {
  if (point < 0x80) {
    out[0] = static_cast<char>(point);
    return 1;
  }
  if (point > 0xFFFF) return 0;
  const uint16_t form = brivane::TheTables().encode[point];
  if (form == 0) return 0;
  if (form < 0x100) {
    out[0] = static_cast<char>(form);
    return 1;
  }
  out[0] = static_cast<char>(form >> 8);
  out[1] = static_cast<char>(form & 0xFF);
  return 2;
}

size_t PosCp932ToUtf8(const char* text, size_t length, std::string& out) {
  size_t firstBad = length;
  for (size_t i = 0; i < length;) {
    char32_t point = brivane::kReplacement;
    size_t n = PosCp932Decode(text + i, length - i, point);
    if (n == 0) {
      if (firstBad == length) firstBad = i;
      n = 1;
    }
    brivane::AppendUtf8(point, out);
    i += n;
  }
  return firstBad;
}

size_t PosUtf8ToCp932(const char* text, size_t length, std::string& out) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < length;) {
    char32_t point = 0;
    const size_t n = brivane::ReadUtf8(bytes + i, length - i, point);
    char form[2];
    const size_t formLength = n ? PosCp932Encode(point, form) : 0;
    if (formLength == 0) return i;
    out.append(form, formLength);
    i += n;
  }
  return length;
}
