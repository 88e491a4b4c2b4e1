// SPDX-License-Identifier: MIT
// CPosBaseData: the common base of every typed field value.
//
// A value is either empty (holds no value, distinct from every value of its
// type) or set. Derived classes add `m_Value` and `m_strSaveData`.
#ifndef BRIVANE_POSBASEDATA_H
#define BRIVANE_POSBASEDATA_H

#include <brivane/Export.h>
#include <brivane/WinTypes.h>

class BRIVANE_API CPosBaseData {
 public:
  // Nonzero while the object holds no value.
  int IsEmpty() const { return m_bEmpty; }
  // Makes the value empty; the old value and save data stay behind unseen.
  void Empty() { m_bEmpty = 1; }

  BOOL m_bEmpty;

 protected:
  CPosBaseData() : m_bEmpty(1) {}
  CPosBaseData(const CPosBaseData&) = default;
  CPosBaseData& operator=(const CPosBaseData&) = default;
  virtual ~CPosBaseData();
};

#endif  // BRIVANE_POSBASEDATA_H
