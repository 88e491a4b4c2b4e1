// SPDX-License-Identifier: MIT
// The C interface's failures: this thread's error record, and the guard that
// turns every exception into a status and a record.
#ifndef BRIVANE_CAPI_ERRORS_H
#define BRIVANE_CAPI_ERRORS_H

#include <brivane/PosExceptions.h>
#include <brivane/brivane_c.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

namespace brivane {
namespace capi {

// Resets this thread's record to BRV_OK. Never throws.
void ClearError() noexcept;
// Records a failure without exception fields and returns `status`. When the
// message cannot be had for want of memory, a shorter one stands in. Never
// throws.
brv_status Fail(brv_status status, const std::string& message) noexcept;
brv_status Fail(brv_status status, const char* message) noexcept;
// Records the exception that is being handled (call inside a catch block)
// and returns its status. Never throws.
brv_status FailFromCurrentException() noexcept;
// Records an empty value of numeric class `className` under `key`, as the
// C++ read-back operator's CGetNullData, and returns BRV_EMPTY.
brv_status FailEmpty(const char* className, const char* key) noexcept;
// Records the CTypeChangeException that the typed putter would have thrown
// and returns BRV_BAD_VALUE. Never throws.
brv_status FailTypeChange(const CTypeChangeException& e) noexcept;
// BRV_BAD_ARGUMENT for a NULL `parameter` of `function`.
brv_status FailNull(const char* function, const char* parameter) noexcept;
// BRV_BAD_ARGUMENT for the first NULL among `pointers` (each named as the
// parameter it is), else BRV_OK.
brv_status Require(const char* function,
                   std::initializer_list<std::pair<const char*, const void*>> pointers) noexcept;

// The view of this thread's record that brv_last_error hands out.
const brv_error* LastError() noexcept;

// Runs `body`, which returns a brv_status, with this thread's record reset
// first; any exception becomes its status and record.
template <class Body>
brv_status Guard(Body&& body) noexcept {
  ClearError();
  try {
    return body();
  } catch (...) {
    return FailFromCurrentException();
  }
}

// Guard for the functions that fill a caller's buffer: on a failure other
// than BRV_BUFFER_TOO_SMALL the buffer holds "" (size > 0) and *needed is 0.
template <class Body>
brv_status FillGuard(char* buf, size_t size, size_t* needed, Body&& body) noexcept {
  const brv_status status = Guard(body);
  if (status != BRV_OK && status != BRV_BUFFER_TOO_SMALL) {
    if (buf && size > 0) buf[0] = '\0';
    if (needed) *needed = 0;
  }
  return status;
}

// Checks a buffer argument: NULL is allowed with size 0 only.
brv_status CheckBuffer(const char* function, const char* buf, size_t size) noexcept;

// Copies `length` bytes of `text` and a NUL into the caller's buffer as
// snprintf does, sets *needed (when not NULL) and returns BRV_OK or
// BRV_BUFFER_TOO_SMALL. Requires CheckBuffer to have passed.
brv_status CopyOut(const char* text, size_t length, char* buf, size_t size,
                   size_t* needed) noexcept;

}  // namespace capi
}  // namespace brivane

#endif  // BRIVANE_CAPI_ERRORS_H
