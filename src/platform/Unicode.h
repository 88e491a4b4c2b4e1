// SPDX-License-Identifier: MIT
// Conversions that the operating system or its C library carries out.
#ifndef BRIVANE_PLATFORM_UNICODE_H
#define BRIVANE_PLATFORM_UNICODE_H

#include <string>

namespace brivane {
namespace platform {

// Converts NUL-terminated UTF-16 to code page 932 into `out`, as the Windows
// conversion without flags does: a unit that cannot be converted becomes
// '?'. False when the conversion itself cannot be had.
bool Utf16ToCp932(const unsigned short* text, std::string& out);

}  // namespace platform
}  // namespace brivane

#endif  // BRIVANE_PLATFORM_UNICODE_H
