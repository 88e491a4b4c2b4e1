// SPDX-License-Identifier: MIT
#include <iconv.h>

#include "platform/Unicode.h"

namespace brivane {
namespace platform {

namespace {

bool IsSurrogate(unsigned short unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Appends the code page 932 bytes of one UTF-16 unit (not a surrogate) to
// `out`; false when the code page has no such character.
bool AppendUnit(iconv_t cd, unsigned short unit, std::string& out) {
  char in[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  char bytes[4];
  char* inPtr = in;
  size_t inLeft = sizeof in;
  char* outPtr = bytes;
  size_t outLeft = sizeof bytes;
  if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) return false;
  out.append(bytes, sizeof bytes - outLeft);
  return true;
}

}  // namespace

// Unit by unit, as the Windows conversion to a double-byte code page works:
// code page 932 has no character beyond the 16-bit range, so every surrogate,
// paired or not, is a unit it cannot convert; such a unit becomes the
// default character '?' and the rest converts on.
bool Utf16ToCp932(const unsigned short* text, std::string& out) {
  iconv_t cd = iconv_open("CP932", "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string converted;
  for (const unsigned short* unit = text; *unit != 0; ++unit) {
    if (IsSurrogate(*unit) || !AppendUnit(cd, *unit, converted)) converted += '?';
  }
  iconv_close(cd);
  out.swap(converted);
  return true;
}

}  // namespace platform
}  // namespace brivane
