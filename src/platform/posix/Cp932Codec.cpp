// SPDX-License-Identifier: MIT
#include "platform/Cp932Codec.h"

#include <iconv.h>

namespace brivane {
namespace platform {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Converts all of `in` into `out`, from a fresh converter state; returns the
// bytes written, or 0 when any of `in` fails to convert.
size_t Convert(iconv_t cd, const char* in, size_t inLength, char* out, size_t outSize) {
  if (cd == kNoConverter) return 0;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  char* dst = out;
  size_t room = outSize;
  if (iconv(cd, &src, &inLength, &dst, &room) == static_cast<size_t>(-1) || inLength != 0) return 0;
  if (iconv(cd, nullptr, nullptr, &dst, &room) == static_cast<size_t>(-1)) return 0;
  return outSize - room;
}

}  // namespace

// The C library's iconv under the name "CP932", both ways through UTF-32LE.
struct Cp932Codec::State {
  iconv_t decoder = iconv_open("UTF-32LE", "CP932");
  iconv_t encoder = iconv_open("CP932", "UTF-32LE");
  ~State() {
    if (decoder != kNoConverter) iconv_close(decoder);
    if (encoder != kNoConverter) iconv_close(encoder);
  }
};

Cp932Codec::Cp932Codec() : m_state(new State) {}
Cp932Codec::~Cp932Codec() = default;

bool Cp932Codec::Ok() const {
  return m_state->decoder != kNoConverter && m_state->encoder != kNoConverter;
}

uint32_t Cp932Codec::Decode(unsigned char lead, unsigned char trail) {
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[8];
  if (Convert(m_state->decoder, pair, 2, reinterpret_cast<char*>(out), sizeof out) != 4) return 0;
  return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
}

uint16_t Cp932Codec::Encode(uint32_t point) {
  const char in[4] = {static_cast<char>(point & 0xFF), static_cast<char>((point >> 8) & 0xFF),
                      static_cast<char>((point >> 16) & 0xFF), static_cast<char>(point >> 24)};
  unsigned char out[4];
  switch (Convert(m_state->encoder, in, 4, reinterpret_cast<char*>(out), sizeof out)) {
    case 1: return out[0];
    case 2: return static_cast<uint16_t>(out[0] << 8 | out[1]);
    default: return 0;
  }
}

}  // namespace platform
}  // namespace brivane
