// SPDX-License-Identifier: MIT
#include <brivane/PosDateTime.h>
#include <brivane/PosExceptions.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "commands/PutRule.h"

namespace {

using brivane_rule::Fields;

SYSTEMTIME Record(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME t = {year, month, 3, day, hour, minute, second, 456};
  return t;
}

bool SameRecord(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

const SYSTEMTIME kZero = {0, 0, 0, 0, 0, 0, 0, 0};

// A text that converts, its three numbers in text order and its text form.
struct Accepted {
  const char* text;
  WORD numbers[3];
  const char* form;
};

// Each text converts into the three fields of T's layout, writes back as its
// form and keeps no save data.
template <class T>
void CheckAccepted(const std::vector<Accepted>& cases) {
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.text);
    T value(c.text);
    EXPECT_FALSE(value.IsEmpty());
    const SYSTEMTIME record = value;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.numbers[i], record.*T::Layout().pFields[i]) << i;
    EXPECT_STREQ(c.form, CString(value));
    EXPECT_STREQ("", value.GetSaveData());  // conversion keeps no save data
  }
}

// Each text throws the type's name and range with no key, and leaves the
// value empty with its record as it was: no partial value.
template <class T>
void CheckRejected(const std::vector<const char*>& texts, const char* type, const char* min,
                   const char* max) {
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    T value(Record(2009, 3, 7, 9, 5, 0));
    try {
      value = text;
      ADD_FAILURE() << "no exception";
    } catch (const CTypeChangeException& e) {
      EXPECT_EQ(Fields(e), Fields(CTypeChangeException(text, type, "", min, max)));
    }
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_STREQ("", CString(value));
    EXPECT_TRUE(SameRecord(Record(2009, 3, 7, 9, 5, 0), value));
  }
}

TEST(PosDateData, AcceptsValidDates) {
  CheckAccepted<CPosDateData>({
      {"12/31/3000", {12, 31, 3000}, "12/31/3000"},
      {"01/01/1601", {1, 1, 1601}, "01/01/1601"},
      {"02/30/2009", {2, 30, 2009}, "02/30/2009"},  // days are not checked per month
      {" 1/02/2009", {1, 2, 2009}, "01/02/2009"},   // written from the value, not the text
      {"1x/05/2009", {1, 5, 2009}, "01/05/2009"},   // characters after a number are ignored
      {"+1/+2/2009", {1, 2, 2009}, "01/02/2009"},
  });
}

TEST(PosDateData, RejectsInvalidDatesWithTheRange) {
  CheckRejected<CPosDateData>(
      {"12/31/3001", "12/31/1600", "00/10/2009", "13/10/2009", "10/00/2009", "10/32/2009",
       "01-02-2009", "01/02-2009", "1/2/2009", "1/02/2009", "01/02/20090", "-1/02/2009",
       "01/02/-001", "2147483648", "9999999999", "ab/cd/efgh", " "},
      "CPosDateData", "01/01/1601", "12/31/3000");
}

TEST(PosTimeData, AcceptsValidTimes) {
  CheckAccepted<CPosTimeData>({
      {"23:59:59", {23, 59, 59}, "23:59:59"},
      {"00:00:00", {0, 0, 0}, "00:00:00"},
      {" 9:05:00", {9, 5, 0}, "09:05:00"},
      {"9x:05:00", {9, 5, 0}, "09:05:00"},
      {"ab:cd:ef", {0, 0, 0}, "00:00:00"},  // a text without numbers reads as zeros
  });
}

TEST(PosTimeData, RejectsInvalidTimesWithoutRange) {
  CheckRejected<CPosTimeData>({"24:00:00", "12:60:00", "12:00:60", "12.00.00", "9:05:00",
                               "-1:00:00", "12:00:000", "99999999", " "},
                              "CPosTimeData", "", "");
}

TEST(PosDateTime, EmptyTextZeroesRecordWithoutThrowing) {
  CPosDateData d(Record(2009, 3, 7, 9, 5, 0));
  d.SetSaveData("kept");
  EXPECT_TRUE(SameRecord(kZero, d = ""));
  EXPECT_TRUE(d.IsEmpty());
  EXPECT_STREQ("", CString(d));
  EXPECT_STREQ("", d.GetSaveData());
  EXPECT_TRUE(SameRecord(kZero, d));

  CPosTimeData t(Record(2009, 3, 7, 9, 5, 0));
  EXPECT_TRUE(SameRecord(kZero, t = ""));
  EXPECT_TRUE(t.IsEmpty());
  EXPECT_STREQ("", CString(t));

  EXPECT_TRUE(CPosDateData(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_TRUE(CPosTimeData(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(PosDateTime, TextSetsOnlyItsOwnFields) {
  CPosDateData d(Record(1999, 1, 1, 9, 5, 7));
  d = "03/07/2009";
  EXPECT_TRUE(SameRecord(Record(2009, 3, 7, 9, 5, 7), d));

  CPosTimeData t(Record(2009, 3, 7, 1, 2, 3));
  t = "23:45:06";
  EXPECT_TRUE(SameRecord(Record(2009, 3, 7, 23, 45, 6), t));

  // A fresh object starts from an all-zero record.
  const SYSTEMTIME fresh = {2009, 3, 0, 7, 0, 0, 0, 0};
  EXPECT_TRUE(SameRecord(fresh, CPosDateData("03/07/2009")));
}

TEST(PosDateTime, RecordsAreNotChecked) {
  CPosDateData d;
  EXPECT_TRUE(SameRecord(Record(99, 13, 40, 0, 0, 0), d = Record(99, 13, 40, 0, 0, 0)));
  EXPECT_FALSE(d.IsEmpty());
  EXPECT_STREQ("13/40/0099", CString(d));

  CPosTimeData t(Record(2009, 1, 1, 25, 61, 99));
  EXPECT_FALSE(t.IsEmpty());
  EXPECT_STREQ("25:61:99", CString(t));
}

// The layouts' texts are laid out by hand; they must be what printf writes
// with their formats, for any record, and a layout with another kind of
// format still gets printf's text.
TEST(PosDateTime, FormatWritesWhatPrintfWrites) {
  const WORD numbers[] = {0, 1, 9, 10, 59, 99, 100, 999, 1000, 1601, 9999, 10000, 65535};
  CPosClockLayout odd = CPosDateData::Layout();
  odd.pszFormat = "%d-%x-%5.3d";
  CPosClockLayout wide = CPosTimeData::Layout();
  wide.pszFormat = "%09d%%%01d%02d";
  const CPosClockLayout* layouts[] = {&CPosDateData::Layout(), &CPosTimeData::Layout(), &odd,
                                      &wide};
  for (const CPosClockLayout* layout : layouts) {
    for (WORD a : numbers)
      for (WORD b : {WORD(0), WORD(7), WORD(65535)}) {
        SYSTEMTIME record = Record(b, a, b, a, b, a);
        record.*layout->pFields[2] = static_cast<WORD>(a + b);
        char expected[64];
        std::snprintf(expected, sizeof expected, layout->pszFormat, record.*layout->pFields[0],
                      record.*layout->pFields[1], record.*layout->pFields[2]);
        EXPECT_STREQ(expected, layout->Format(record)) << layout->pszFormat;
      }
  }
}

TEST(PosDateTime, SaveDataIsVisibleOnlyWhileSet) {
  CPosDateData d("03/07/2009");
  d.SetSaveData("as sent");
  EXPECT_STREQ("as sent", d.GetSaveData());
  EXPECT_STREQ("03/07/2009", CString(d));  // the text form ignores save data

  CPosDateData copy(d);
  EXPECT_STREQ("as sent", copy.GetSaveData());
  EXPECT_TRUE(SameRecord(d, copy));

  d.Empty();
  EXPECT_STREQ("", d.GetSaveData());
  EXPECT_STREQ("", CString(d));
  copy = d;
  EXPECT_TRUE(copy.IsEmpty());

  CPosTimeData t;
  t.SetSaveData("as sent");
  EXPECT_STREQ("", t.GetSaveData());  // still empty
  t = Record(2009, 3, 7, 9, 5, 0);
  EXPECT_STREQ("as sent", t.GetSaveData());
  EXPECT_STREQ("09:05:00", CString(t));
}

TEST(PosDateTime, DefaultIsEmptyWithZeroRecord) {
  EXPECT_TRUE(CPosDateData().IsEmpty());
  EXPECT_STREQ("", CString(CPosDateData()));
  EXPECT_TRUE(SameRecord(kZero, CPosDateData()));
  EXPECT_TRUE(CPosTimeData().IsEmpty());
  EXPECT_STREQ("", CString(CPosTimeData()));
  EXPECT_TRUE(SameRecord(kZero, CPosTimeData()));
}

}  // namespace
