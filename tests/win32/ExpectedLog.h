// SPDX-License-Identifier: MIT
// The image that a log file must hold after a known series of entries,
// built apart from the library: the ring placement and the layout of header
// and dump lines are written out again here. Time stamps cannot be known in
// advance, so their digits are compared by class only.
#ifndef BRIVANE_TESTS_WIN32_EXPECTEDLOG_H
#define BRIVANE_TESTS_WIN32_EXPECTEDLOG_H

#include <brivane/PosLog.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace brivane_test {

class ExpectedLog {
 public:
  static constexpr uint32_t kViewSize = kPosLogFileSize;
  static constexpr uint32_t kTextSize = kPosLogTextSize;

  // A fresh file: all zero bytes.
  ExpectedLog() : m_image(kViewSize, '\0') {}

  // One entry: "dd hh:mm:ss.mmm[source][line] message" and CR LF, then a
  // dump line for each 16 bytes of `data`.
  void Entry(const std::string& source, int line, const std::string& message,
             const std::string& data = std::string()) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d", line);
    Append(std::string(kAnyTimestamp) + "[" + source + "][" + number + "] " + message + "\r\n");
    for (size_t at = 0; at < data.size(); at += 16) Append(DumpLine(data.substr(at, 16)));
  }

  // "" when `actual` is the expected image, else where it first differs.
  std::string Compare(const std::string& actual) const {
    if (actual.size() != m_image.size()) {
      return "size " + std::to_string(actual.size()) + ", expected " +
             std::to_string(m_image.size());
    }
    for (size_t i = 0; i < actual.size(); ++i) {
      const bool digit = actual[i] >= '0' && actual[i] <= '9';
      const bool anyDigit = i < kTextSize && m_image[i] == kAnyDigit;
      if (anyDigit ? !digit : actual[i] != m_image[i]) {
        const size_t from = i < 40 ? 0 : i - 40;
        return "byte " + std::to_string(i) + " differs; expected \"" +
               Printable(m_image.substr(from, 80)) + "\", found \"" +
               Printable(actual.substr(from, 80)) + "\"";
      }
    }
    return std::string();
  }

 private:
  static constexpr char kAnyDigit = '\x01';
  static constexpr const char* kAnyTimestamp = "\x01\x01 \x01\x01:\x01\x01:\x01\x01.\x01\x01\x01";

  // "\t", the hex column padded to 49, a blank, the characters, CR LF.
  static std::string DumpLine(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string hex;
    std::string characters;
    for (unsigned char byte : bytes) {
      hex += kHex[byte >> 4];
      hex += kHex[byte & 0x0F];
      hex += ' ';
      characters += (byte >= 0x20 && byte <= 0x7E) ? static_cast<char>(byte) : '.';
    }
    hex.resize(49, ' ');
    return "\t" + hex + " " + characters + "\r\n";
  }

  static std::string Printable(const std::string& bytes) {
    std::string out;
    char shown[8];
    for (unsigned char byte : bytes) {
      std::snprintf(shown, sizeof shown, byte >= 0x20 && byte <= 0x7E ? "%c" : "\\x%02X", byte);
      out += shown;
    }
    return out;
  }

  uint32_t Offset() const {
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(m_image[kTextSize + i]);
    return value;
  }

  // The piece goes where the stored offset points when it fits before the
  // offset field, else to 0; the offset then names its terminating NUL.
  void Append(const std::string& piece) {
    const uint64_t offset = Offset();
    const uint32_t start = offset + piece.size() < kTextSize ? static_cast<uint32_t>(offset) : 0;
    const uint32_t end = start + static_cast<uint32_t>(piece.size());
    for (int i = 0; i < 4; ++i) m_image[kTextSize + i] = static_cast<char>(end >> (8 * i));
    m_image.replace(start, piece.size() + 1, piece + '\0');
  }

  std::string m_image;
};

}  // namespace brivane_test

#endif  // BRIVANE_TESTS_WIN32_EXPECTEDLOG_H
