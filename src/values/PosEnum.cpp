// SPDX-License-Identifier: MIT
#include <brivane/PosEnum.h>

#include <cstring>

#include "text/Cp932.h"
#include "values/EnumIndex.h"

namespace {

// The position of the first entry that matches `text`, or -1: what the index
// gives for the library's tables, by a comparison per entry for others.
int FindLinear(const CPosEnumTable& table, const char* text) {
  for (int i = 0; i < table.nCount; ++i) {
    const char* entryText = table.pEntries[i].pszText;
    if (!entryText || brivane::platform::MbsICmp(entryText, text) == 0) return i;
  }
  return -1;
}

}  // namespace

int brivane::enumindex::Find(const Index& index, const CPosEnumTable& table, const char* text,
                             size_t length) {
  const int fallback = index.catchAll < table.nCount ? index.catchAll : -1;
  if (length > index.maxLength) return fallback;  // longer than every text
  uint32_t hash = kHashSeed;
  for (size_t i = 0; i < length; ++i) hash = HashStep(hash, text[i]);
  for (uint32_t slot = hash & index.mask; index.slots[slot]; slot = (slot + 1) & index.mask) {
    const int entry = index.slots[slot] - 1;
    if (index.lengths[entry] != length) continue;  // texts equal without regard to case have one
    const char* entryText = table.pEntries[entry].pszText;
    // Most texts come as the table spells them: a plain comparison first.
    if (std::memcmp(entryText, text, length) == 0 ||
        brivane::platform::MbsICmp(entryText, text) == 0)
      return entry < index.catchAll ? entry : fallback;
  }
  return fallback;
}

int CPosEnumTable::ValueOf(const char* text) const {
  if (!text) text = "";
  return ValueOf(text, std::strlen(text));
}

int CPosEnumTable::ValueOf(const char* text, size_t length) const {
  const brivane::enumindex::Index* index = brivane::enumindex::IndexOf(this);
  const int found =
      index ? brivane::enumindex::Find(*index, *this, text, length) : FindLinear(*this, text);
  if (found < 0) throw CTagFindException(pszClass, pszTag, CString(), text);
  return pEntries[found].nValue;
}

const char* CPosEnumTable::TextOf(int value) const {
  // In the library's tables each entry's value is its position.
  if (value >= 0 && value < nCount && brivane::enumindex::IndexOf(this))
    return pEntries[value].pszText;
  for (int i = 0; i < nCount; ++i)
    if (pEntries[i].nValue == value) return pEntries[i].pszText;
  return nullptr;
}

int CPosEnumTable::HasCatchAll() const {
  return nCount > 0 && pEntries[nCount - 1].pszText == nullptr;
}
