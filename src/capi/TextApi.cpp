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

brv_status brv_cp932_to_utf8(const char* in, size_t n, char* buf, size_t size, size_t* needed) {
  return FillGuard(buf, size, needed, [&] {
    if (!in && n > 0) return FailNull("brv_cp932_to_utf8", "in");
    const brv_status checked = CheckBuffer("brv_cp932_to_utf8", buf, size);
    if (checked != BRV_OK) return checked;
    std::string out;
    PosCp932ToUtf8(in, n, out);
    return CopyOut(out.data(), out.size(), buf, size, needed);
  });
}

brv_status brv_utf8_to_cp932(const char* in, size_t n, char* buf, size_t size, size_t* needed) {
  return FillGuard(buf, size, needed, [&] {
    if (!in && n > 0) return FailNull("brv_utf8_to_cp932", "in");
    const brv_status checked = CheckBuffer("brv_utf8_to_cp932", buf, size);
    if (checked != BRV_OK) return checked;
    std::string out;
    const size_t stop = PosUtf8ToCp932(in, n, out);
    if (stop != n)
      return brivane::capi::Fail(
          BRV_BAD_VALUE, "byte " + std::to_string(stop) +
                             " of the text starts no UTF-8 character that code page 932 has");
    return CopyOut(out.data(), out.size(), buf, size, needed);
  });
}
