// SPDX-License-Identifier: MIT
// The C interface's version, status names, error record and text
// conversions.
#include <brivane/CodePage.h>
#include <brivane/brivane_c.h>

#include <string>

#include "capi/Errors.h"

using brivane::capi::CheckBuffer;
using brivane::capi::CopyOut;
using brivane::capi::FailNull;
using brivane::capi::FillGuard;

unsigned brv_version_number(void) { return BRV_VERSION_NUMBER; }

const char* brv_version_string(void) { return BRV_VERSION_STRING; }

const brv_error* brv_last_error(void) { return brivane::capi::LastError(); }

const char* brv_status_name(brv_status status) {
  static const char* const kNames[] = {"BRV_OK",
                                       "BRV_INCOMPLETE",
                                       "BRV_UNKNOWN_TAG",
                                       "BRV_LOAD_FAILED",
                                       "BRV_MISSING",
                                       "BRV_BAD_VALUE",
                                       "BRV_NOT_IN_LIST",
                                       "BRV_EMPTY",
                                       "BRV_SKIPPED",
                                       "BRV_NO_CLASS",
                                       "BRV_NO_FIELD",
                                       "BRV_BAD_ARGUMENT",
                                       "BRV_BUFFER_TOO_SMALL",
                                       "BRV_NO_MEMORY",
                                       "BRV_IO",
                                       "BRV_INTERNAL"};
  const unsigned index = static_cast<unsigned>(status);
  return index < sizeof kNames / sizeof kNames[0] ? kNames[index] : "";
}

namespace {

// Runs `convert` (which appends the conversion of its input to a string
// and returns where it stopped) over `n` bytes at `in` and hands the result
// out; `function` names the caller in messages.
template <class Convert>
brv_status Converted(const char* function, const char* in, size_t n, char* buf, size_t size,
                     size_t* needed, Convert&& convert) {
  return FillGuard(buf, size, needed, [&] {
    if (!in && n > 0) return FailNull(function, "in");
    const brv_status checked = CheckBuffer(function, buf, size);
    if (checked != BRV_OK) return checked;
    std::string out;
    const size_t stop = convert(in, n, out);
    if (stop != n)
      return brivane::capi::Fail(BRV_BAD_VALUE, "byte " + std::to_string(stop) +
                                                    " of the text starts no UTF-8 character "
                                                    "that code page 932 has");
    return CopyOut(out.data(), out.size(), buf, size, needed);
  });
}

}  // namespace

brv_status brv_cp932_to_utf8(const char* in, size_t n, char* buf, size_t size, size_t* needed) {
  // Bad bytes become U+FFFD: the conversion always runs to the end.
  return Converted("brv_cp932_to_utf8", in, n, buf, size, needed,
                   [](const char* text, size_t length, std::string& out) {
                     PosCp932ToUtf8(text, length, out);
                     return length;
                   });
}

brv_status brv_utf8_to_cp932(const char* in, size_t n, char* buf, size_t size, size_t* needed) {
  return Converted("brv_utf8_to_cp932", in, n, buf, size, needed, PosUtf8ToCp932);
}
