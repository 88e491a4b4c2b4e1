// SPDX-License-Identifier: MIT
// The putters' fixed-width date and time text: which layouts it serves, and
// that what it writes is Format's text and reads back as the same fields.
#include <brivane/PosDateTime.h>

#include <gtest/gtest.h>

#include <cstring>

#include "values/ClockText.h"

namespace {

using brivane::clock::FixedWidthText;

CPosClockLayout Layout(int length, char separator, const char* format, WORD highLast) {
  return {length,
          separator,
          {&SYSTEMTIME::wMonth, &SYSTEMTIME::wDay, &SYSTEMTIME::wYear},
          {1, 1, 0},
          {12, 31, highLast},
          format,
          "CTest",
          "",
          ""};
}

SYSTEMTIME Record(WORD month, WORD day, WORD year) {
  SYSTEMTIME t = {};
  t.wMonth = month;
  t.wDay = day;
  t.wYear = year;
  return t;
}

TEST(FixedWidthText, ServesOnlyLayoutsWhoseTextReadsBackAsWritten) {
  const struct {
    CPosClockLayout layout;
    bool served;
  } rows[] = {
      {Layout(10, '/', "%02d/%02d/%04d", 9999), true},
      {Layout(7, '-', "%02d-%02d-%01d", 9), true},
      {Layout(15, '.', "%02d.%02d.%09d", 65535), true},
      {Layout(10, '/', "%02d/%02d/%4d", 9999), false},    // blank-padded
      {Layout(10, '/', "%02d/%02d/%04d ", 9999), false},  // longer than the layout
      {Layout(10, '/', "%02d-%02d-%04d", 9999), false},   // another separator
      {Layout(10, '7', "%02d7%02d7%04d", 9999), false},   // a separator that reads as a digit
      {Layout(10, '#', "%02d#%02d#%04d", 9999), false},   // ends a parameter
      {Layout(10, '[', "%02d[%02d[%04d", 9999), false},   // may start a tag
      {Layout(16, '/', "%02d/%02d/%010d", 9999), false},  // a width of two digits
      {Layout(6, '/', "%02d/%02d/", 9999), false},        // no third number
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.layout.pszFormat);
    char out[16];
    EXPECT_EQ(FixedWidthText(row.layout).Write(Record(12, 31, 9), out) != 0, row.served);
  }
}

// Every record around the bounds and widths: written only when in bounds,
// and then as Format writes it and as Read reads it back.
void CheckSweep(const CPosClockLayout& layout) {
  const FixedWidthText form(layout);
  const WORD numbers[] = {0,   1,    2,    9,    10,   12,   13,   31,    32,   99,
                          100, 1600, 1601, 2026, 3000, 3001, 9999, 10000, 65535};
  for (WORD a : numbers) {
    for (WORD b : numbers) {
      for (WORD c : numbers) {
        SYSTEMTIME record = {};
        record.*layout.pFields[0] = a;
        record.*layout.pFields[1] = b;
        record.*layout.pFields[2] = c;
        bool inBounds = true;
        for (int i = 0; i < 3; ++i)
          inBounds = inBounds && record.*layout.pFields[i] >= layout.nLow[i] &&
                     record.*layout.pFields[i] <= layout.nHigh[i];
        char out[16];
        const int length = form.Write(record, out);
        SCOPED_TRACE(testing::Message() << a << " " << b << " " << c);
        if (!inBounds) {
          EXPECT_EQ(length, 0);
          continue;
        }
        ASSERT_EQ(length, layout.nLength);
        EXPECT_EQ(std::strlen(out), static_cast<size_t>(length));
        EXPECT_STREQ(out, layout.Format(record).c_str());
        SYSTEMTIME back = {};
        ASSERT_TRUE(layout.Read(out, back));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(back.*layout.pFields[i], record.*layout.pFields[i]);
      }
    }
  }
}

TEST(FixedWidthText, WritesWhatFormatWritesAndReadReadsBack) {
  CheckSweep(CPosDateData::Layout());
  CheckSweep(CPosTimeData::Layout());
  // Bounds wider than the width: a number too wide is left to the long way.
  const CPosClockLayout narrow = Layout(7, '-', "%02d-%02d-%01d", 65535);
  char out[16];
  EXPECT_EQ(FixedWidthText(narrow).Write(Record(1, 1, 9), out), 7);
  EXPECT_EQ(FixedWidthText(narrow).Write(Record(1, 1, 10), out), 0);
}

}  // namespace
