// SPDX-License-Identifier: MIT
// The image of a log file built in memory, piece by piece, laid out as the
// library lays its file out: for tests that need a ring in a known state.
#ifndef BRIVANE_TESTS_CLI_RINGIMAGE_H
#define BRIVANE_TESTS_CLI_RINGIMAGE_H

#include <brivane/PosLog.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace brivane_cli_test {

class RingImage {
 public:
  RingImage() : m_bytes(kPosLogFileSize, '\0') {}

  // One piece, placed as the log places it: after the newest text, or at
  // the start when it would reach the offset field.
  void Append(const std::string& piece) {
    uint32_t p = Offset();
    if (p + piece.size() >= kPosLogTextSize) p = 0;
    SetOffset(static_cast<uint32_t>(p + piece.size()));
    std::memcpy(&m_bytes[p], piece.data(), piece.size());
    m_bytes[p + piece.size()] = '\0';
  }

  uint32_t Offset() const {
    return PosLogGetOffset(reinterpret_cast<const unsigned char*>(m_bytes.data()));
  }
  void SetOffset(uint32_t offset) {
    for (int i = 0; i < 4; ++i) m_bytes[kPosLogTextSize + i] = static_cast<char>(offset >> (8 * i));
  }
  const std::string& Bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

}  // namespace brivane_cli_test

#endif  // BRIVANE_TESTS_CLI_RINGIMAGE_H
