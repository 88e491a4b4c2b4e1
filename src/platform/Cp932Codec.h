// SPDX-License-Identifier: MIT
// The operating system's own code page 932 tables, one character at a time.
// The text layer builds its conversion tables from them once.
#ifndef BRIVANE_PLATFORM_CP932CODEC_H
#define BRIVANE_PLATFORM_CP932CODEC_H

#include <cstdint>
#include <memory>

namespace brivane {
namespace platform {

class Cp932Codec {
 public:
  // Opens the system's converters; may throw std::bad_alloc.
  Cp932Codec();
  ~Cp932Codec();
  Cp932Codec(const Cp932Codec&) = delete;
  Cp932Codec& operator=(const Cp932Codec&) = delete;

  // False when the system has no code page 932 conversion.
  bool Ok() const;
  // The Unicode code point of the double-byte character `lead` `trail`, or 0
  // when the system has none for it. Never throws.
  uint32_t Decode(unsigned char lead, unsigned char trail);
  // The code page 932 form of code point `point`: a single byte, or the lead
  // byte times 256 plus the trail byte; 0 when the system has no exact form
  // for it. Never throws.
  uint16_t Encode(uint32_t point);

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace platform
}  // namespace brivane

#endif  // BRIVANE_PLATFORM_CP932CODEC_H
