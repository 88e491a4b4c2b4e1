// SPDX-License-Identifier: MIT
// The text of a date or a time without a CString, for the putters.
#ifndef BRIVANE_VALUES_CLOCKTEXT_H
#define BRIVANE_VALUES_CLOCKTEXT_H

#include <brivane/PosDateTime.h>

namespace brivane {
namespace clock {

// Lays out the three fields of `record` as layout.Format does, into `out`
// (no NUL), and sets `length`; false, with `out` partly written, when the
// layout's format is not one that this way lays out (Format then falls back
// on printf). Never throws.
bool LayOut(const CPosClockLayout& layout, const SYSTEMTIME& record, char (&out)[32], int& length);

}  // namespace clock
}  // namespace brivane

#endif  // BRIVANE_VALUES_CLOCKTEXT_H
