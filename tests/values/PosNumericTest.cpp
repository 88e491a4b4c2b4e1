// SPDX-License-Identifier: MIT
#include <brivane/PosNumeric.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The instances the commands use.
typedef CPosShort<1, 999, 0> VersionOfCommand;
// The template arguments are the lowest number, the highest number and the text width; a width of
// 0 writes the plain number.
typedef CPosShort<0, 999, 0> RetryCount;
typedef CPosShort<0, 32767, 0> NumberOfOutput;
typedef CPosDword<1, 99999, 0> StoreNumber;
typedef CPosDword<0, 99999, 0> BusyTime;
typedef CPosDword<1, 999999, 0> SequenceNumber;
typedef CPosDword<0, 999999, 0> RetryInterval;
// Width 6 pads the text form with zeros to six digits, as in "000123". The range in an exception
// stays unpadded.
typedef CPosDword<1, 999999, 6> EnvelopeNumber;
typedef CPosDword<1, 99999999, 0> OrderNumber;
typedef CPosDword<1, 2147483647, 0> TransactionSequenceNumber;
typedef CPosULongLong<1, 9999999999ULL, 0> ClickCount;
typedef CPosULongLong<1, 9999999999999999999ULL, 0> RequestNumber;
// Here the range is counted in hundredths, so 9999999 is 99999.99. After the range come -1 (no
// width), 2 decimal places and 0 (no zero padding).
typedef CPosDecimal<0, 9999999, -1, 2, 0> PaperLength;

template <class T>
struct Accepted {
  const char* text;
  typename T::ValueType value;
  const char* form;  // the text form written back
};

// Type name and range texts that a rejected text must carry in its CTypeChangeException.
struct Range {
  const char* type;
  const char* min;
  const char* max;
};

// Every accepted text gives its value and text form and is kept as save data
// exactly; every rejected one throws the type's range, unpadded, with no key,
// and leaves a previously set value empty.
template <class T>
void CheckInstance(const Range& range, const std::vector<Accepted<T>>& accepted,
                   const std::vector<const char*>& rejected) {
  for (const Accepted<T>& c : accepted) {
    SCOPED_TRACE(c.text);
    T v(c.text);
    EXPECT_FALSE(v.IsEmpty());
    EXPECT_EQ(c.value, v.m_Value);
    EXPECT_STREQ(c.form, CString(v));
    EXPECT_STREQ(c.text, v.GetSaveData());
  }
  for (const char* text : rejected) {
    SCOPED_TRACE(text);
    // Each rejection starts from a value set by the first accepted text, so that the emptying is
    // visible. This makes a non-empty accepted list a precondition.
    T v(accepted.front().text);
    try {
      v.Convert(text);
      ADD_FAILURE() << "no exception";
    } catch (const CTypeChangeException& e) {
      EXPECT_STREQ(text, e.m_strData);
      EXPECT_STREQ(range.type, e.m_strType);
      EXPECT_STREQ("", e.m_strKey);
      EXPECT_STREQ(range.min, e.m_strMin);
      EXPECT_STREQ(range.max, e.m_strMax);
    }
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_STREQ("", CString(v));
    EXPECT_STREQ("", v.GetSaveData());
  }
}

TEST(PosShort, ReadsAsThirtyTwoBitStrtol) {
  // Leading whitespace and '+' are skipped, and reading stops at the first non-digit. "abc" reads
  // as 0, which fails here only because the minimum is 1. "65537" is refused rather than wrapping
  // to 1 in 16 bits, and the texts beyond 32 bits saturate before the range check.
  CheckInstance<VersionOfCommand>(
      {"short", "1", "999"},
      {{"1", 1, "1"},
       {"999", 999, "999"},
       {"007", 7, "7"},
       {" 42", 42, "42"},
       {" \t\n\v\f\r42", 42, "42"},
       {"+5", 5, "5"},
       {"12abc", 12, "12"},
       {"5 6", 5, "5"}},
      {"0", "1000", "-1", "abc", "+", "-", " ", "- 5", "65537", "2147483648",
       "99999999999999999999", "-2147483649", "-99999999999999999999"});
  // The same "abc" is accepted here as 0, because this instance's minimum is 0.
  CheckInstance<RetryCount>({"short", "0", "999"}, {{"0", 0, "0"}, {"abc", 0, "0"}, {"-0", 0, "0"}},
                            {"1000", "-1"});
  // 32768 and 65536 are above 32767 and are refused instead of being cut to 16 bits.
  CheckInstance<NumberOfOutput>({"short", "0", "32767"}, {{"32767", 32767, "32767"}},
                                {"32768", "65536", "-32768"});
}

TEST(PosDword, ReadsAsThirtyTwoBitStrtoul) {
  // For example, "-4294967295" becomes 4294967296 - 4294967295 = 1, and "-1" becomes 4294967295,
  // which is over the range.
  CheckInstance<RetryInterval>({"DWORD", "0", "999999"},
                               {{"999999", 999999, "999999"},
                                {"abc", 0, "0"},
                                {" 42", 42, "42"},
                                {"12abc", 12, "12"},
                                // A '-' negates in 32-bit unsigned arithmetic.
                                {"-4294967295", 1, "1"},
                                {"-0", 0, "0"}},
                               // 4294967296 and beyond saturate at 4294967295 instead of wrapping
                               // to a small number, whatever the sign.
                               {"-1", "1000000", "4294967295", "4294967296", "4294967297",
                                "-4294967296", "99999999999999999999999"});
  // At the signed 32-bit maximum, one more is refused, and "abc" reads as 0, below the minimum of
  // 1.
  CheckInstance<TransactionSequenceNumber>({"DWORD", "1", "2147483647"},
                                           {{"2147483647", 2147483647u, "2147483647"}},
                                           {"2147483648", "0", "abc"});
  // Each of these instances accepts its boundary and refuses the number just outside it.
  CheckInstance<StoreNumber>({"DWORD", "1", "99999"}, {{"99999", 99999, "99999"}}, {"100000", "0"});
  CheckInstance<BusyTime>({"DWORD", "0", "99999"}, {{"0", 0, "0"}}, {"100000"});
  CheckInstance<SequenceNumber>({"DWORD", "1", "999999"}, {{"1", 1, "1"}}, {"1000000"});
  CheckInstance<OrderNumber>({"DWORD", "1", "99999999"}, {{"99999999", 99999999, "99999999"}},
                             {"100000000"});
}

TEST(PosDword, PadsToWidthButNotItsRange) {
  // Texts with and without leading zeros give the same value and the same padded form. The save
  // data keeps the received text, such as "123".
  CheckInstance<EnvelopeNumber>(
      {"DWORD", "1", "999999"},
      {{"123", 123, "000123"}, {"000123", 123, "000123"}, {"999999", 999999, "999999"}},
      {"0", "1000000"});
  // A value wider than the width is not cut.
  EXPECT_STREQ("1234567", CString(CPosDword<1, 9999999, 6>(1234567)));
}

TEST(PosULongLong, AcceptsDigitsOnlyWithinSixtyFourBits) {
  // Only digits are allowed: whitespace, signs, trailing characters and a decimal point are all
  // refused. Any number of leading zeros is fine.
  CheckInstance<ClickCount>(
      {"ULONGLONG", "1", "9999999999"},
      {{"9999999999", 9999999999ULL, "9999999999"}, {"0000000000000000000000042", 42, "42"}},
      {"10000000000", "0", " 5", "5 ", "+5", "-1", "12abc", "abc", "1.5"});
  // A value too large for 64 bits is detected as an overflow rather than wrapping into the range.
  CheckInstance<RequestNumber>(
      {"ULONGLONG", "1", "9999999999999999999"},
      {{"9999999999999999999", 9999999999999999999ULL, "9999999999999999999"}},
      // The last three would wrap around to 18446744073709551615, 0 and 1.
      {"10000000000000000000", "18446744073709551615", "18446744073709551616",
       "18446744073709551617", "184467440737095516150"});
}

TEST(PosULongLong, PadsToWidth) {
  // Zero padding to the width applies to 64-bit values too.
  EXPECT_STREQ("00042", CString(CPosULongLong<1, 99999, 5>("42")));
}

TEST(PosDecimal, ReadsWholeAndTruncatedFraction) {
  // Missing places count as 0 and later ones are cut off, not rounded.
  // clang-format off
  const std::vector<Accepted<PaperLength>> accepted = {
      {"12.5", 1250, "12.50"}, {"12", 1200, "12.00"}, {"12.", 1200, "12.00"},
      {"12.345", 1234, "12.34"}, {"1.239", 123, "1.23"}, {"1.23x", 123, "1.23"},
      {".5", 50, "0.50"}, {"0.05", 5, "0.05"}, {"0", 0, "0.00"}, {" 12.5", 1250, "12.50"},
      {"12abc", 1200, "12.00"}, {"abc", 0, "0.00"}, {"99999.99", 9999999, "99999.99"},
      {"99999.999", 9999999, "99999.99"}};
  // clang-format on
  CheckInstance<PaperLength>(
      {"DecimalData", "0.00", "99999.99"}, accepted,
      {"100000", "-0.5", "-1.5", "12.5x", "12.x", "12. 5", "1.-5", "3000000", "21474836.48",
       "21474837", "2147483648", "99999999999999999999", "-2147483648", "-2147483649"});
}

TEST(PosDecimal, SubtractsFractionWhenTextHoldsMinus) {
  // The full 32-bit range, so only int overflow can refuse a text.
  typedef CPosDecimal<-2147483647 - 1, 2147483647, -1, 2, 0> AnyDecimal;
  const struct {
    const char* text;
    int value;
  } cases[] = {{"-1.5", -150},
               {"-0.05", -5},
               {"-12", -1200},
               {"1.50-", 50},
               {"-21474836.48", -2147483648},
               {"21474836.47", 2147483647}};
  // With a minus anywhere in the text, the fraction is subtracted instead of added. For example,
  // "-1.5" is -100 - 50 = -150, "1.50-" is 100 - 50 = 50, and "-0.05" is 0 - 5 = -5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.value, AnyDecimal(c.text).m_Value);
  }
  // -2147483600 - 49 does not fit in an int, so the text is refused. One hundredth less,
  // "-21474836.48", still fits.
  EXPECT_THROW(AnyDecimal("-21474836.49"), CTypeChangeException);
  EXPECT_THROW(AnyDecimal("21474836.48"), CTypeChangeException);
}

TEST(PosDecimal, TextFormFollowsWidthPlacesAndPadding) {
  typedef CPosDecimal<-2147483647 - 1, 2147483647, -1, 2, 0> AnyDecimal;
  // Width 2 keeps only the last two whole digits: 1234567 is 12345.67, which is written as
  // "45.67".
  typedef CPosDecimal<-2147483647 - 1, 2147483647, 2, 2, 0> NarrowDecimal;
  const struct {
    CString actual;
    const char* expected;
  } cases[] = {
      {CPosDecimal<-99999, 99999, -1, 2, 0>(0), "0.00"},
      {CPosDecimal<-99999, 99999, -1, 2, 0>(5), "0.05"},
      {CPosDecimal<-99999, 99999, -1, 2, 0>(-150), "-1.50"},
      {AnyDecimal(-2147483647 - 1), "-21474836.48"},
      {CPosDecimal<-99999, 99999, 4, 2, 0>(150), "   1.50"},
      {CPosDecimal<-99999, 99999, 4, 2, 1>(150), "0001.50"},
      {CPosDecimal<-99999, 99999, 4, 2, 0>(-150), "-  1.50"},
      {CPosDecimal<-99999, 99999, 4, 2, 1>(-150), "-001.50"},
      {NarrowDecimal(1234567), "45.67"},
      {CPosDecimal<-99999, 99999, 3, 1, 0>(0), "  0.0"},
      {CPosDecimal<-99999, 99999, -1, 3, 0>(1), "0.001"},
  };
  // The width covers the whole part only. Without padding, spaces fill it after the '-', so -150
  // becomes "-  1.50"; with padding, zeros fill it, as in "-001.50".
  for (const auto& c : cases) EXPECT_STREQ(c.expected, c.actual);
  // The range in an exception takes the same form as the value.
  try {
    CPosDecimal<-150, 150, 4, 2, 1>("2");
    ADD_FAILURE() << "no exception";
  } catch (const CTypeChangeException& e) {
    EXPECT_STREQ("-001.50", e.m_strMin);
    EXPECT_STREQ("0001.50", e.m_strMax);
  }
}

TEST(PosShort, NegativeRangeTextIsSigned) {
  try {
    // The range is written signed and without the width's padding, even though the width is 3.
    CPosShort<-5, 5, 3>("6");
    ADD_FAILURE() << "no exception";
  } catch (const CTypeChangeException& e) {
    EXPECT_STREQ("-5", e.m_strMin);
    EXPECT_STREQ("5", e.m_strMax);
  }
  EXPECT_STREQ("-2", CString(CPosShort<-5, 5, 0>("-2")));
}

// Behaviour common to the four templates, shown on one instance of each.
template <class T>
class NumericValue : public ::testing::Test {};

// Per instance: a text it accepts, and the class CGetNullData names.
const char* const kCaseTexts[][2] = {
    {"7", "CPosShort"}, {"123", "CPosDword"}, {"123", "CPosULongLong"}, {"1.23", "CPosDecimal"}};

// Binds an instance to the row of kCaseTexts with the same index; the rows follow the order of
// NumericCases.
template <class T, int kRow>
struct Case {
  typedef T Type;
  static const char* Text() { return kCaseTexts[kRow][0]; }
  static const char* NullClass() { return kCaseTexts[kRow][1]; }
};
// One instance of each of the four templates, with the padded, the 64-bit and the decimal forms
// among them.
typedef ::testing::Types<Case<VersionOfCommand, 0>, Case<EnvelopeNumber, 1>, Case<RequestNumber, 2>,
                         Case<PaperLength, 3>>
    NumericCases;
TYPED_TEST_SUITE(NumericValue, NumericCases);

TYPED_TEST(NumericValue, EmptyTextGivesEmptyValue) {
  typedef typename TypeParam::Type T;
  T v(TypeParam::Text());
  // An empty text is not an error: Convert returns 0 and empties the value, and the same holds for
  // a null text.
  EXPECT_EQ(typename T::ValueType(0), v.Convert(""));
  EXPECT_TRUE(v.IsEmpty());
  EXPECT_STREQ("", CString(v));
  EXPECT_STREQ("", v.GetSaveData());
  EXPECT_NO_THROW(T(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(T(static_cast<const char*>(nullptr)).IsEmpty());
}

TYPED_TEST(NumericValue, EmptyHidesValueAndCopiesCarryState) {
  typedef typename TypeParam::Type T;
  T set(TypeParam::Text());
  // A copy takes the flag, the number and the save data.
  T copy(set);
  EXPECT_FALSE(copy.IsEmpty());
  EXPECT_EQ(set.m_Value, copy.m_Value);
  EXPECT_STREQ(TypeParam::Text(), copy.GetSaveData());

  set.Empty();
  EXPECT_TRUE(set.IsEmpty());
  EXPECT_STREQ("", CString(set));
  EXPECT_STREQ("", set.GetSaveData());

  copy = set;
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_TRUE(T().IsEmpty());
  EXPECT_STREQ("", CString(T()));
}

TYPED_TEST(NumericValue, NumberReadBackThrowsWhenEmpty) {
  typedef typename TypeParam::Type T;
  typedef typename T::ValueType V;
  try {
    // The thrown class name is the template's name, as in "CPosShort", not the instance's type
    // name.
    static_cast<void>(static_cast<V>(T()));
    ADD_FAILURE() << "no exception";
  } catch (const CGetNullData& e) {
    EXPECT_STREQ(TypeParam::NullClass(), e.m_strClass);
  }
  T v(TypeParam::Text());
  EXPECT_EQ(v.m_Value, static_cast<V>(v));
}

TYPED_TEST(NumericValue, ConstructionFromNumberInRangeIsSet) {
  typedef typename TypeParam::Type T;
  typedef typename T::ValueType V;
  T v = T(TypeParam::Text());
  // Assigning a number in range sets the value. Building from a number leaves no save data.
  v = 5;
  EXPECT_EQ(V(5), v.m_Value);
  EXPECT_FALSE(v.IsEmpty());
  EXPECT_STREQ("", T(5).GetSaveData());
}

TEST(NumericValue, TextFormOfNumbersSetDirectly) {
  EXPECT_STREQ("7", CString(VersionOfCommand(7)));
  EXPECT_STREQ("999999", CString(RetryInterval(999999u)));
  EXPECT_STREQ("9999999999999999999", CString(RequestNumber(9999999999999999999ULL)));
  EXPECT_STREQ("12.50", CString(PaperLength(1250)));
  // A number set directly is still padded to the width.
  EXPECT_STREQ("000007", CString(EnvelopeNumber(7L)));
  // The literal 0 means the number, not a null text.
  EXPECT_STREQ("0", CString(RetryCount(0)));
  EXPECT_STREQ("0.00", CString(PaperLength(0)));
}

// The putters write whole numbers without a CString: the same text as the
// conversion, at every width, for values in and out of range.
template <int nWidth, class V>
void ExpectWriteMatchesTextOf(V value) {
  using Form = brivane::numeric::WholeForm<nWidth>;
  // Write fills the buffer and returns the length, which is compared with the CString that TextOf
  // makes.
  char text[Form::kMostChars];
  const size_t length = Form::Write(value, text);
  EXPECT_EQ(std::string(text, length), std::string(Form::TextOf(value).c_str()))
      << "width " << nWidth;
}

TEST(NumericValue, WholeNumbersWriteAsTheirTextForm) {
  // Casting these to DWORD or ULONGLONG wraps the negatives. For example, -1 becomes 4294967295,
  // so numbers outside any range are compared too.
  const long long values[] = {0, 1, 7, -1, -5, 42, 999, 32767, -32768};
  for (long long v : values) {
    ExpectWriteMatchesTextOf<0>(static_cast<short>(v));
    ExpectWriteMatchesTextOf<6>(static_cast<short>(v));
    ExpectWriteMatchesTextOf<0>(static_cast<DWORD>(v));
    ExpectWriteMatchesTextOf<6>(static_cast<DWORD>(v));
    ExpectWriteMatchesTextOf<25>(static_cast<ULONGLONG>(v));
  }
  ExpectWriteMatchesTextOf<0>(static_cast<DWORD>(4294967295u));
  ExpectWriteMatchesTextOf<3>(static_cast<ULONGLONG>(18446744073709551615ULL));
  ExpectWriteMatchesTextOf<10>(static_cast<ULONGLONG>(9999999999ULL));
}

// A number outside the range is refused when the value is built, with the
// text form the value would have had (its plain digits when the number does
// not even fit the value type), the type name, the range and no key.
TEST(NumericValue, ConstructionFromNumberOutsideRangeThrows) {
  struct Row {
    std::function<void()> build;
    const char* data;
    const char* type;
    const char* min;
    const char* max;
  };
  // The data is the text form the value would have had: EnvelopeNumber(0) gives the padded
  // "000000" and PaperLength(-1) gives "-0.01". A number that does not fit the value type, like
  // 65537 for a short or 4294967296 for an int, gives its plain digits instead.
  const Row rows[] = {
      {[] { VersionOfCommand(0); }, "0", "short", "1", "999"},
      {[] { VersionOfCommand(1000); }, "1000", "short", "1", "999"},
      {[] { VersionOfCommand(-1); }, "-1", "short", "1", "999"},
      {[] { VersionOfCommand(65537); }, "65537", "short", "1", "999"},
      {[] { NumberOfOutput(32768u); }, "32768", "short", "0", "32767"},
      {[] { RetryInterval(-1); }, "-1", "DWORD", "0", "999999"},
      {[] { RetryInterval(4294967295u); }, "4294967295", "DWORD", "0", "999999"},
      {[] { TransactionSequenceNumber(2147483648u); }, "2147483648", "DWORD", "1", "2147483647"},
      {[] { EnvelopeNumber(0); }, "000000", "DWORD", "1", "999999"},
      {[] { EnvelopeNumber(1000000); }, "1000000", "DWORD", "1", "999999"},
      {[] { SequenceNumber(4294967296LL); }, "4294967296", "DWORD", "1", "999999"},
      {[] { ClickCount(0); }, "0", "ULONGLONG", "1", "9999999999"},
      {[] { ClickCount(10000000000ULL); }, "10000000000", "ULONGLONG", "1", "9999999999"},
      {[] { RequestNumber(~0ULL); }, "18446744073709551615", "ULONGLONG", "1",
       "9999999999999999999"},
      {[] { RequestNumber(-1); }, "-1", "ULONGLONG", "1", "9999999999999999999"},
      {[] { PaperLength(-1); }, "-0.01", "DecimalData", "0.00", "99999.99"},
      {[] { PaperLength(10000000); }, "100000.00", "DecimalData", "0.00", "99999.99"},
      {[] { PaperLength(4294967296LL); }, "4294967296", "DecimalData", "0.00", "99999.99"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.data);
    try {
      row.build();
      ADD_FAILURE() << "no exception";
    } catch (const CTypeChangeException& e) {
      EXPECT_STREQ(row.data, e.m_strData);
      EXPECT_STREQ(row.type, e.m_strType);
      EXPECT_STREQ("", e.m_strKey);
      EXPECT_STREQ(row.min, e.m_strMin);
      EXPECT_STREQ(row.max, e.m_strMax);
    }
  }
  // A refused assignment leaves the value as it was.
  SequenceNumber v(7);
  // The refused assignment throws before anything is stored, so the 7 and the set state remain.
  EXPECT_THROW(v = 0, CTypeChangeException);
  EXPECT_EQ(7u, v.m_Value);
  EXPECT_FALSE(v.IsEmpty());
}

}  // namespace
