#include <iconv.h>

#include <cerrno>

#include "platform/Unicode.h"

namespace brivane {
namespace platform {

bool Utf16ToCp932(const unsigned short* text, std::string& out) {
  size_t units = 0;
  while (text[units] != 0) ++units;
  iconv_t cd = iconv_open("CP932", "UTF-16LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in;
  in.reserve(units * 2);
  for (size_t i = 0; i < units; ++i) {
    in.push_back(static_cast<char>(text[i] & 0xFF));
    in.push_back(static_cast<char>(text[i] >> 8));
  }
  // Two bytes per unit plus two: the scratch area the Windows conversion gets.
  std::string buffer(units * 2 + 2, '\0');
  char* inPtr = in.empty() ? nullptr : &in[0];
  size_t inLeft = in.size();
  char* outPtr = &buffer[0];
  size_t outLeft = buffer.size();
  bool ok = true;
  while (inLeft > 0) {
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ || outLeft == 0) {
      ok = false;
      break;
    }
    // Like the Windows conversion without flags: an unmappable character
    // becomes the default character '?'.
    unsigned short unit = static_cast<unsigned char>(inPtr[0]) |
                          static_cast<unsigned short>(static_cast<unsigned char>(inPtr[1]) << 8);
    size_t skip = (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 4) ? 4 : 2;
    *outPtr++ = '?';
    --outLeft;
    inPtr += skip;
    inLeft -= skip;
  }
  iconv_close(cd);
  if (!ok) return false;
  out.assign(buffer.data(), buffer.size() - outLeft);
  return true;
}

}  // namespace platform
}  // namespace brivane
