// SPDX-License-Identifier: MIT
// Converting a text of known length gives exactly what converting the same
// NUL-terminated text does: value, state, save data and exception.
#include <brivane/Brivane.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>

namespace {

// What one conversion left behind, as text: the value's text and save data,
// or the exception's fields.
template <class T, class Convert>
std::string Outcome(Convert convert) {
  T value;
  try {
    convert(value);
  } catch (const CTypeChangeException& e) {
    return "type " + std::string(e.m_strData) + "|" + e.m_strType.c_str() + "|" +
           e.m_strMin.c_str() + "|" + e.m_strMax.c_str() + "|" + e.m_strKey.c_str() +
           (value.IsEmpty() ? " empty" : " set");
  } catch (const CTagFindException& e) {
    return "tag " + std::string(e.m_strData) + "|" + e.m_strClass.c_str() + "|" +
           e.m_strTag.c_str() + (value.IsEmpty() ? " empty" : " set");
  }
  return std::string(value.IsEmpty() ? "empty " : "set ") + static_cast<CString>(value).c_str() +
         "|" + value.GetSaveData().c_str();
}

template <class T>
void ExpectSameOutcomes(const char* const (&texts)[8]) {
  for (const char* text : texts) {
    const std::string whole = Outcome<T>([text](T& v) { v = T(text); });
    const std::string counted = Outcome<T>([text](T& v) { v.Convert(text, std::strlen(text)); });
    EXPECT_EQ(counted, whole) << typeid(T).name() << " \"" << text << "\"";
  }
}

TEST(CountedConvert, AgreesWithTheTextConversion) {
  ExpectSameOutcomes<CPosShort<1, 999, 3>>({"", "7", " 12x", "-1", "1000", "abc", "999", "+5"});
  ExpectSameOutcomes<CPosDword<1, 999999, 6>>(
      {"", "42", "-1", "4294967296", "0", " 8", "999999", "1e3"});
  ExpectSameOutcomes<CPosULongLong<1, 9999999999ULL, 0>>(
      {"", "4294967296", " 1", "1 ", "99999999999", "0", "12", "x"});
  ExpectSameOutcomes<CPosDecimal<0, 9999999, -1, 2, 0>>(
      {"", "12.5", "1.2.3", "-1.5", "12.x", "99999.99", "100000", ".5"});
  ExpectSameOutcomes<CPosYesNo>({"", "yes", "No", "YES ", "y", "NO", "Yes", "maybe"});
  ExpectSameOutcomes<CPosProductOutput>({"", "4x6", "Poster", "4X6", "x", "5x7", " ", "Size"});
  ExpectSameOutcomes<CPosDateData>(
      {"", "12/31/2026", "13/01/2026", "1/1/2026", "12-31-2026", "02/30/1601", "x", "01/01/3001"});
  ExpectSameOutcomes<CPosTimeData>(
      {"", "23:59:59", "24:00:00", "7:05:00", "07:05", "07:05:00 ", "00:00:00", "aa:bb:cc"});
}

// A value converted again keeps only the new text, whatever the old one.
TEST(CountedConvert, SaveDataIsReplacedWhole) {
  CPosShort<1, 999, 0> number;
  const char* longText = "000000000000000000000000000000007";
  number.Convert(longText, std::strlen(longText));
  number.Convert("8", 1);
  EXPECT_STREQ(number.GetSaveData(), "8");
  CPosResult result;  // its catch-all keeps any text
  const char* longResult = "a result with a long tail that no short string holds";
  result.Convert(longResult, std::strlen(longResult));
  result.Convert("Jam", 3);
  EXPECT_STREQ(result.GetSaveData(), "Jam");

  CString text("abc");
  EXPECT_EQ(text.Assign("x\0y", 3).GetLength(), 3);
  EXPECT_EQ(std::string(text.c_str(), 3), std::string("x\0y", 3));
  EXPECT_STREQ(text.Assign(nullptr, 5), "");
  EXPECT_STREQ(text.Assign("abc", -1), "");
}

}  // namespace
