// SPDX-License-Identifier: MIT
// brv_command is the C name of a CPosCommandBase: the handle is the object's
// own address, so no wrapper is allocated and none can go astray.
#ifndef BRIVANE_CAPI_HANDLES_H
#define BRIVANE_CAPI_HANDLES_H

#include <brivane/PosCommandBase.h>
#include <brivane/brivane_c.h>

namespace brivane {
namespace capi {

inline CPosCommandBase* Unwrap(brv_command* command) {
  return reinterpret_cast<CPosCommandBase*>(command);
}
inline CPosCommandBase* Unwrap(const brv_command* command) {
  return reinterpret_cast<CPosCommandBase*>(const_cast<brv_command*>(command));
}
inline brv_command* Wrap(CPosCommandBase* command) {
  return reinterpret_cast<brv_command*>(command);
}

}  // namespace capi
}  // namespace brivane

#endif  // BRIVANE_CAPI_HANDLES_H
