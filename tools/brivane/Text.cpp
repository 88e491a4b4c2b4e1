#include "Text.h"

#include <brivane/CodePage.h>

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <vector>

namespace brivane_cli {
namespace {

bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// An iconv descriptor that closes itself.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (Ok()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  // Converts all of [in, in + length) into `out`; false when any of it fails.
  bool Run(const char* in, size_t length, std::string& out) {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    size_t left = length;
    char buffer[256];
    while (left > 0) {
      char* dst = buffer;
      size_t room = sizeof buffer;
      const size_t done = iconv(m_cd, &src, &left, &dst, &room);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      if (done == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    char* dst = buffer;
    size_t room = sizeof buffer;
    if (iconv(m_cd, nullptr, nullptr, &dst, &room) == static_cast<size_t>(-1)) return false;
    out.append(buffer, static_cast<size_t>(dst - buffer));
    return true;
  }

 private:
  iconv_t m_cd;
};

// The Unicode code point of every double-byte character, filled once from
// the C library's converter; 0 where a pair is not a character.
class DoubleByteTable {
 public:
  DoubleByteTable() : m_points(0x80 * 0x100, 0) {
    Converter converter("UTF-32LE", "CP932");
    if (!converter.Ok()) return;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
      if (!PosIsLeadByte(static_cast<unsigned char>(lead))) continue;
      for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
        if (!IsTrail(static_cast<unsigned char>(trail))) continue;
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        std::string out;
        if (!converter.Run(pair, 2, out) || out.size() != 4) continue;
        const uint32_t point = uint32_t(static_cast<unsigned char>(out[0])) |
                               uint32_t(static_cast<unsigned char>(out[1])) << 8 |
                               uint32_t(static_cast<unsigned char>(out[2])) << 16 |
                               uint32_t(static_cast<unsigned char>(out[3])) << 24;
        if (point > 0 && point <= 0xFFFF)
          m_points[Slot(lead, trail)] = static_cast<uint16_t>(point);
      }
    }
  }
  uint16_t At(unsigned char lead, unsigned char trail) const { return m_points[Slot(lead, trail)]; }

 private:
  static size_t Slot(unsigned lead, unsigned trail) { return (lead - 0x80) * 0x100 + trail; }
  std::vector<uint16_t> m_points;
};

const DoubleByteTable& Table() {
  static const DoubleByteTable table;
  return table;
}

void AppendUtf8(uint32_t point, std::string& out) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

void AppendHexEscape(unsigned char c, std::string& out) {
  static const char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[c >> 4];
  out += kDigits[c & 0xF];
}

enum class Controls { kKeep, kEscape, kEscapeButTab };

void AppendControl(unsigned char c, Controls controls, std::string& out) {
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
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      AppendControl(c, controls, out);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c >= 0xA1 && c <= 0xDF) {
      AppendUtf8(0xFF61 + (c - 0xA1), out);  // half-width katakana
    } else if (PosIsLeadByte(c) && i + 1 < n && IsTrail(static_cast<unsigned char>(text[i + 1])) &&
               Table().At(c, static_cast<unsigned char>(text[i + 1])) != 0) {
      AppendUtf8(Table().At(c, static_cast<unsigned char>(text[i + 1])), out);
      ++i;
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
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data());
  bool ascii = true;
  for (size_t i = 0; i < text.size(); ++i) ascii = ascii && p[i] < 0x80;
  if (ascii) {
    out = text;
    return true;
  }
  for (size_t i = 0; i < text.size();) {
    uint32_t point = 0;
    const size_t length = DecodeUtf8(p + i, text.size() - i, point);
    if (length == 0) return false;
    i += length;
  }
  Converter converter("CP932", "UTF-8");
  return converter.Ok() && converter.Run(text.data(), text.size(), out);
}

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

}  // namespace brivane_cli
