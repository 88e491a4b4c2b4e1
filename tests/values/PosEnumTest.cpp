// SPDX-License-Identifier: MIT
#include <brivane/PosEnumTypes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The expected table of every class, text by text. NULL marks the catch-all.
struct Row {
  // Class name that picks a row for CheckClass, compared with strcmp against the name passed in.
  const char* cls;
  // Number the table entry at the same position must hold in nValue.
  int value;
  const char* text;
};

#include "EnumTables.inc"

// Changes only ASCII letters and leaves every other byte as it is, so non-ASCII texts come back
// unchanged. For example, "0: Success" becomes "0: SUCCESS" with upper set and "0: success"
// without it.
std::string Recased(const char* text, bool upper) {
  std::string s(text);
  for (char& c : s) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Checks class E against its rows: its table, each text in three cases of
// letters, the canonical text written back, and what an unknown and an empty
// text do. Returns the number of rows it covered.
template <class E>
size_t CheckClass(const char* cls, const char* tag) {
  SCOPED_TRACE(cls);
  // Rows keep their order in kRows, because they are compared with the table's entries position by
  // position below.
  std::vector<Row> rows;
  for (const Row& r : kRows)
    if (std::strcmp(r.cls, cls) == 0) rows.push_back(r);

  const CPosEnumTable& table = E::GetTable();
  EXPECT_STREQ(cls, table.pszClass);
  EXPECT_STREQ(tag, table.pszTag);
  EXPECT_EQ(&table, CPosEnumTable::Find(cls));
  // A count mismatch is reported here. The loop below is bounded by both sizes so that it never
  // indexes past either list.
  EXPECT_EQ(rows.size(), static_cast<size_t>(table.nCount));

  // A class has a catch-all only when its last row has a null text. HasCatchAll must agree with
  // that rule.
  const bool hasCatchAll = !rows.empty() && rows.back().text == nullptr;
  EXPECT_EQ(hasCatchAll, table.HasCatchAll() != 0);
  for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(table.nCount); ++i) {
    EXPECT_EQ(rows[i].value, table.pEntries[i].nValue);
    if (rows[i].text)
      EXPECT_STREQ(rows[i].text, table.pEntries[i].pszText);
    else
      EXPECT_EQ(nullptr, table.pEntries[i].pszText);
  }

  for (const Row& r : rows) {
    if (!r.text) continue;
    // The text as listed, then all upper case, then all lower case. Every spelling must reach the
    // same value, since matching ignores case.
    const std::string spellings[] = {r.text, Recased(r.text, true), Recased(r.text, false)};
    for (const std::string& text : spellings) {
      SCOPED_TRACE(text);
      E e(text.c_str());
      EXPECT_EQ(r.value, static_cast<int>(static_cast<typename E::EnumType>(e)));
      EXPECT_STREQ(r.text, CString(e));
      // The canonical text comes from the table, while the save data keeps the spelling as
      // received.
      EXPECT_STREQ(text.c_str(), e.GetSaveData());
    }
  }

  // With a catch-all, both an unknown text and an empty text take the last row's value and are
  // written back as received. Without one, both throw with an empty key, and the text is the data.
  for (const char* text : {"no such text", ""}) {
    SCOPED_TRACE(text);
    if (hasCatchAll) {
      E e(text);
      EXPECT_FALSE(e.IsEmpty());
      EXPECT_EQ(rows.back().value, static_cast<int>(e.m_Value));
      EXPECT_STREQ(text, CString(e));  // written back as received
      EXPECT_STREQ(text, e.GetSaveData());
    } else {
      // Built from enumerator 0 so that the value is set before the failing assignment. The
      // IsEmpty check after it then shows that the failure emptied the value.
      E e(static_cast<typename E::EnumType>(0));
      try {
        e = text;
        ADD_FAILURE() << "no exception";
      } catch (const CTagFindException& x) {
        EXPECT_STREQ(cls, x.m_strClass);
        EXPECT_STREQ(tag, x.m_strTag);
        EXPECT_STREQ("", x.m_strKey);
        EXPECT_STREQ(text, x.m_strData);
      }
      EXPECT_TRUE(e.IsEmpty());
    }
  }

  try {
    // A default-built value is empty, so reading its enumerator must throw CGetNullData with the
    // class name.
    static_cast<void>(static_cast<typename E::EnumType>(E()));
    ADD_FAILURE() << "no exception";
  } catch (const CGetNullData& x) {
    EXPECT_STREQ(cls, x.m_strClass);
  }
  // The caller adds these counts and compares the sum with the size of kRows, so rows for a class
  // that is never checked would leave the sum short.
  return rows.size();
}

TEST(PosEnumTables, EveryClassMatchesItsTable) {
  size_t covered = 0;
  covered += CheckClass<CPosYesNo>("CPosYesNo", "tagYesNo");
  covered += CheckClass<CPosOrderOrigin>("CPosOrderOrigin", "tagOrderOrigin");
  covered += CheckClass<CPosProductType>("CPosProductType", "tagProductType");
  covered += CheckClass<CPosExposures>("CPosExposures", "tagExposures");
  covered += CheckClass<CPosFinish>("CPosFinish", "tagFinish");
  covered += CheckClass<CPosProductOutput>("CPosProductOutput", "tagProductOutput");
  covered += CheckClass<CPosOrderStatus>("CPosOrderStatus", "tagOrderStatus");
  covered += CheckClass<CPosPaperWidth>("CPosPaperWidth", "tagPaperWidth");
  covered += CheckClass<CPosPaperFinish>("CPosPaperFinish", "tagPaperFinish");
  covered += CheckClass<CPosMedia>("CPosMedia", "tagMedia");
  covered += CheckClass<CPosProductType2>("CPosProductType2", "tagProductType2");
  covered += CheckClass<CPosProductSource>("CPosProductSource", "tagProductSource");
  covered += CheckClass<CPosResult>("CPosResult", "tagResult");
  covered += CheckClass<CPosOrderType>("CPosOrderType", "tagOrderType");
  covered += CheckClass<CPosProductType3>("CPosProductType3", "tagProductType3");
  covered += CheckClass<CPosJudge>("CPosJudge", "tagJudge");
  covered += CheckClass<CPosResult2>("CPosResult2", "tagResult2");
  EXPECT_EQ(sizeof kRows / sizeof kRows[0], covered);

  // The listing for tools holds exactly these seventeen.
  ASSERT_EQ(17, CPosEnumTable::GetCount());
  // Each listed table must be found again by its own class name.
  for (int i = 0; i < CPosEnumTable::GetCount(); ++i)
    EXPECT_EQ(CPosEnumTable::GetAt(i), CPosEnumTable::Find(CPosEnumTable::GetAt(i)->pszClass));
  // Indices outside 0..16 and unknown or null names give nullptr instead of throwing.
  EXPECT_EQ(nullptr, CPosEnumTable::GetAt(-1));
  EXPECT_EQ(nullptr, CPosEnumTable::GetAt(17));
  EXPECT_EQ(nullptr, CPosEnumTable::Find("CPosNoSuchClass"));
  EXPECT_EQ(nullptr, CPosEnumTable::Find(nullptr));
}

TEST(PosEnum, CaseFoldingKeepsReceivedTextAsSaveData) {
  for (const char* text : {"yes", "YES", "Yes", "yEs"}) {
    SCOPED_TRACE(text);
    CPosYesNo y(text);
    EXPECT_EQ(CPosYesNo::Yes, static_cast<CPosYesNo::tagYesNo>(y));
    EXPECT_STREQ(text, y.GetSaveData());
    EXPECT_STREQ("Yes", CString(y));
  }
  // The table text is matched without case, but the text form is the table's own spelling.
  CPosResult r("0: SUCCESS");
  EXPECT_EQ(CPosResult::Success, r.m_Value);
  EXPECT_STREQ("0: Success", CString(r));
}

TEST(PosEnum, OnlyWholeTextsMatch) {
  // A shorter text, surrounding whitespace or an extra character all fail: there is no trimming or
  // prefix matching.
  for (const char* text : {"Y", " Yes", "Yes ", "Yess", "No\t"}) {
    SCOPED_TRACE(text);
    try {
      CPosYesNo y(text);
      ADD_FAILURE() << "no exception";
    } catch (const CTagFindException& e) {
      EXPECT_STREQ("CPosYesNo", e.m_strClass);
      EXPECT_STREQ("tagYesNo", e.m_strTag);
      EXPECT_STREQ("", e.m_strKey);
      EXPECT_STREQ(text, e.m_strData);
    }
  }
  // A number that is missing from the table is refused like any other unknown text.
  EXPECT_THROW(CPosPaperWidth("12"), CTagFindException);
  EXPECT_EQ(CPosPaperWidth::Width8, CPosPaperWidth("8").m_Value);
}

TEST(PosEnum, CatchAllWritesBackReceivedText) {
  CPosResult r("Printer jammed");
  EXPECT_EQ(CPosResult::Other, static_cast<CPosResult::tagResult>(r));
  EXPECT_STREQ("Printer jammed", CString(r));

  CPosFinish f("Foil");
  EXPECT_EQ(CPosFinish::Other, f.m_Value);
  EXPECT_STREQ("Foil", CString(f));
  // CPosPaperFinish has no catch-all, so a text that CPosFinish accepts makes it throw.
  EXPECT_THROW(CPosPaperFinish("Foil"), CTagFindException);

  // A double-byte text passes through a catch-all byte for byte.
  const char kSjis[] = "\x83\x65\x83\x58\x83\x67";  // katakana "test" in code page 932
  CPosResult2 sjis(kSjis);
  EXPECT_EQ(CPosResult2::Other, sjis.m_Value);
  EXPECT_STREQ(kSjis, CString(sjis));
}

TEST(PosEnum, EnumeratorAssignmentKeepsSaveData) {
  // Built from an enumerator, so there is no save data. Other has no table text, so the text form
  // stays "" until save data is set.
  CPosResult fromEnumerator(CPosResult::Other);
  EXPECT_FALSE(fromEnumerator.IsEmpty());
  EXPECT_STREQ("", CString(fromEnumerator));
  fromEnumerator.SetSaveData("Paper out");
  EXPECT_STREQ("Paper out", CString(fromEnumerator));

  CPosResult r("Printer jammed");
  // Assigning an enumerator keeps the earlier save data. Success writes its table text, while
  // Other writes the save data again.
  EXPECT_EQ(CPosResult::Success, r = CPosResult::Success);
  EXPECT_STREQ("0: Success", CString(r));
  EXPECT_STREQ("Printer jammed", r.GetSaveData());
  r = CPosResult::Other;
  EXPECT_STREQ("Printer jammed", CString(r));

  // A value with no table entry writes its save data too.
  CPosYesNo odd(static_cast<CPosYesNo::tagYesNo>(7));
  // The value 7 has no table entry, so its text form falls back to the save data.
  odd.SetSaveData("Maybe");
  EXPECT_STREQ("Maybe", CString(odd));
}

TEST(PosEnum, TextAssignmentConvertsAndFailureEmpties) {
  CPosOrderStatus s(CPosOrderStatus::New);
  // Text assignment returns the converted enumerator. PROC matches "proc" without case.
  EXPECT_EQ(CPosOrderStatus::PROC, s = "proc");
  EXPECT_STREQ("PROC", CString(s));
  EXPECT_STREQ("proc", s.GetSaveData());
  // A failed text assignment empties the value and also clears the save data that the earlier text
  // left.
  EXPECT_THROW(s = "Processing", CTagFindException);
  EXPECT_TRUE(s.IsEmpty());
  EXPECT_STREQ("", CString(s));
  EXPECT_STREQ("", s.GetSaveData());
  EXPECT_THROW(static_cast<void>(static_cast<CPosOrderStatus::tagOrderStatus>(s)), CGetNullData);
}

TEST(PosEnum, SaveDataAndCopiesFollowTheState) {
  CPosYesNo y("yes");
  y.SetSaveData("set");
  EXPECT_STREQ("set", y.GetSaveData());
  EXPECT_EQ(CPosYesNo::Yes, y.m_Value);

  CPosYesNo copy(y);
  EXPECT_FALSE(copy.IsEmpty());
  EXPECT_EQ(CPosYesNo::Yes, copy.m_Value);
  EXPECT_STREQ("set", copy.GetSaveData());

  // Empty clears the save data as well, and copying an empty value makes the copy empty.
  y.Empty();
  EXPECT_STREQ("", y.GetSaveData());
  EXPECT_STREQ("", CString(y));
  copy = y;
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_TRUE(CPosYesNo().IsEmpty());
  EXPECT_STREQ("", CString(CPosYesNo()));

  // A null text reads as the empty text.
  EXPECT_THROW(CPosYesNo(static_cast<const char*>(nullptr)), CTagFindException);
  // A null text reads as "", which the catch-all of CPosResult accepts as Other.
  EXPECT_EQ(CPosResult::Other, CPosResult(static_cast<const char*>(nullptr)).m_Value);
}

}  // namespace
