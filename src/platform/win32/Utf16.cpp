// SPDX-License-Identifier: MIT
// UTF-16 to code page 932 by the system's own conversion.
#include "platform/win32/Windows.h"

#include <string>

#include "platform/Unicode.h"

// The library's text is code page 932 on every machine, whatever the ANSI
// code page (CP_ACP) of this one is.
static const UINT kCodePage = 932;

bool brivane::platform::Utf16ToCp932(const unsigned short* text, std::string& out) {
  const LPCWSTR wide = reinterpret_cast<LPCWSTR>(text);
  const int units = ::lstrlenW(wide);
  // Two bytes per unit plus two, as the scratch area of the conversion; no
  // flags, so each unit the code page cannot hold, a surrogate among them,
  // becomes the default character '?'.
  std::string buffer(static_cast<size_t>(units) * 2 + 2, '\0');
  const int written = ::WideCharToMultiByte(kCodePage, 0, wide, -1, &buffer[0],
                                            static_cast<int>(buffer.size()), nullptr, nullptr);
  if (written <= 0) return false;
  // The count includes the NUL of the text.
  out.assign(buffer.data(), static_cast<size_t>(written) - 1);
  return true;
}
