#include <brivane/PosEnum.h>

#include "text/Cp932.h"

int CPosEnumTable::ValueOf(const char* text) const {
  if (!text) text = "";
  for (int i = 0; i < nCount; ++i) {
    const char* entryText = pEntries[i].pszText;
    if (!entryText || brivane::platform::MbsICmp(entryText, text) == 0) return pEntries[i].nValue;
  }
  throw CTagFindException(pszClass, pszTag, CString(), text);
}

const char* CPosEnumTable::TextOf(int value) const {
  for (int i = 0; i < nCount; ++i)
    if (pEntries[i].nValue == value) return pEntries[i].pszText;
  return nullptr;
}

int CPosEnumTable::HasCatchAll() const {
  return nCount > 0 && pEntries[nCount - 1].pszText == nullptr;
}
