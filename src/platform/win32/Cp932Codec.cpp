// SPDX-License-Identifier: MIT
#include "platform/win32/Windows.h"

#include "platform/Cp932Codec.h"

namespace brivane {
namespace platform {

// The system's conversion functions keep no state of their own; the code
// page is 932 whatever the machine's ANSI code page is.
struct Cp932Codec::State {
  static const UINT kCodePage = 932;
};

Cp932Codec::Cp932Codec() : m_state(new State) {}
Cp932Codec::~Cp932Codec() = default;

bool Cp932Codec::Ok() const { return ::IsValidCodePage(State::kCodePage) != 0; }

uint32_t Cp932Codec::Decode(unsigned char lead, unsigned char trail) {
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  WCHAR unit[2];
  // MB_ERR_INVALID_CHARS: an unassigned pair fails instead of becoming the
  // default character.
  if (::MultiByteToWideChar(State::kCodePage, MB_ERR_INVALID_CHARS, pair, 2, unit, 2) != 1)
    return 0;
  return unit[0];
}

uint16_t Cp932Codec::Encode(uint32_t point) {
  if (point == 0 || point > 0xFFFF) return 0;
  const WCHAR unit = static_cast<WCHAR>(point);
  char out[2];
  BOOL usedDefault = FALSE;
  // No best fit: a character without an exact form fails.
  const int n = ::WideCharToMultiByte(State::kCodePage, WC_NO_BEST_FIT_CHARS, &unit, 1, out,
                                      sizeof out, nullptr, &usedDefault);
  if (usedDefault) return 0;
  if (n == 1) return static_cast<unsigned char>(out[0]);
  if (n == 2)
    return static_cast<uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                 static_cast<unsigned char>(out[1]));
  return 0;
}

}  // namespace platform
}  // namespace brivane
