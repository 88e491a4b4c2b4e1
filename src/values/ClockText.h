// SPDX-License-Identifier: MIT
// The text of a date or a time without a CString, for the putters.
#ifndef BRIVANE_VALUES_CLOCKTEXT_H
#define BRIVANE_VALUES_CLOCKTEXT_H

#include <brivane/PosDateTime.h>

namespace brivane {
namespace clock {

// The text of a layout whose format is "%02d", the separator, "%02d", the
// separator and "%0Nd" (N = nLength - 6, 1 to 9), with a separator that ends
// a number and is neither "#" nor "[". A record whose three fields lie within
// their bounds and fit their widths then has a text that the layout reads
// back as the same three fields, so the text needs no reading back.
class FixedWidthText {
 public:
  // Works the layout out once; `layout` must outlive this.
  explicit FixedWidthText(const CPosClockLayout& layout);
  // Writes the text of `record` and a NUL into `out` and returns the text's
  // length; 0, with `out` undefined, when the layout is of another kind or a
  // field lies outside its bounds or its width. Never throws.
  int Write(const SYSTEMTIME& record, char (&out)[16]) const;

 private:
  const CPosClockLayout& m_layout;
  int m_widths[3];  // all 0 for a layout of another kind
};

}  // namespace clock
}  // namespace brivane

#endif  // BRIVANE_VALUES_CLOCKTEXT_H
