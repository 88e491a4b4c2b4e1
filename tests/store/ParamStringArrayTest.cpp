// SPDX-License-Identifier: MIT
#include <brivane/ParamStringArray.h>
#include <brivane/PosExceptions.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// ReadBody must return 1. The pairs are then collected in store order until GetAt returns 0.
Pairs Read(const std::string& body) {
  CParamStringArray store;
  EXPECT_EQ(store.ReadBody(body.data(), static_cast<int>(body.size())), 1);
  Pairs out;
  CString key, value;
  for (int i = 0; store.GetAt(i, key, value); ++i) out.emplace_back(key.c_str(), value.c_str());
  return out;
}

TEST(ParamStringArray, ReadingRules) {
  struct Row {
    std::string body;
    Pairs expected;
  };
  // Keys empty after trimming are dropped, as is a segment with no '='.
  const std::vector<Row> rows = {
      {"", {}},
      {"a=1##b=2#c=3", {{"a", "1"}, {"b", "2"}}},  // empty segment; no closing "#"
      {"a=b=c#", {{"a", "b=c"}}},                  // second "=" belongs to the value
      {"  key  =  value  #", {{"key", "value"}}},
      {"\tk\r\n=\x01v\x10#", {{"k", "v"}}},  // 0x01-0x10 trimmed
      {"k=v\x11#", {{"k", "v\x11"}}},        // 0x11 kept
      {"k= a b #", {{"k", "a b"}}},          // inner blanks stay
      {"k=#", {{"k", ""}}},
      {"=v#   =w#noequals#", {}},
      {"Key=1#KEY=2#", {{"Key", "2"}}},  // keys differing in case merge
      {std::string("k=ab\0cd#x=1#", 12), {{"k", "ab"}, {"x", "1"}}},  // NUL ends the text
      {std::string("k\0z=1#", 6), {{"k", "1"}}},
  };
  for (const Row& row : rows) EXPECT_EQ(Read(row.body), row.expected) << row.body;
}

// The thrown CPosFindException carries the missing key, the function and file that threw, and a
// positive line number.
TEST(ParamStringArray, GetDataIsCaseInsensitiveAndThrowsWhenMissing) {
  CParamStringArray store;
  try {
    store.GetData("OrderStatus");
    FAIL() << "no exception";
  } catch (const CPosFindException& e) {
    EXPECT_STREQ(e.m_strKey, "OrderStatus");
    EXPECT_STREQ(e.m_strFunction, "CParamStringArray::GetData");
    EXPECT_STREQ(e.m_strFile, "ParamStringArray.cpp");
    EXPECT_GT(e.m_nLine, 0);
  }
  // A key set once is found under any case.
  store.SetData("OrderStatus", "New");
  EXPECT_STREQ(store.GetData("ORDERSTATUS"), "New");
  EXPECT_STREQ(store.GetData("orderstatus"), "New");
}

// Setting a key again in another case returns nonzero and replaces only the value. "Result" keeps
// its spelling and index 0, and the size stays 2.
TEST(ParamStringArray, SetDataKeepsFirstSpellingAndPosition) {
  CParamStringArray store;
  store.SetData("Result", "a");
  store.SetData("Other", "b");
  EXPECT_NE(store.SetData("RESULT", "c"), 0);
  CString key, value;
  ASSERT_EQ(store.GetAt(0, key, value), 1);
  EXPECT_STREQ(key, "Result");
  EXPECT_STREQ(value, "c");
  EXPECT_EQ(store.GetSize(), 2);
  // An out-of-range GetAt, below 0 or at the size, returns 0 and leaves the output key as it was.
  key = "untouched";
  EXPECT_EQ(store.GetAt(-1, key, value), 0);
  EXPECT_EQ(store.GetAt(2, key, value), 0);
  EXPECT_STREQ(key, "untouched");
}

TEST(ParamStringArray, DoubleByteCharactersCompareAsUnits) {
  CParamStringArray store;
  // 0x82 0x61 is one double-byte character; its trail byte is the ASCII
  // code of 'a' but must not fold to match 0x82 0x41.
  store.SetData("\x82\x61", "1");
  store.SetData("\x82\x41", "2");
  // Both keys stay distinct, so the size is 2.
  EXPECT_EQ(store.GetSize(), 2);
  store.SetData("X\x82\x61", "3");
  // The single-byte 'X' folds to 'x', while the double-byte character after it must match exactly.
  EXPECT_STREQ(store.GetData("x\x82\x61"), "3");
}

// Each row gives the largest number after the prefix, matched without case and read as atoi does.
// Trailing text is ignored ("Count12a" gives 12), a missing or negative number counts as 0, and a
// too-large one ends at 2147483647. For "MediaCount9" under "Media", "Count9" reads as 0, so
// "Media2" gives the 2.
TEST(ParamStringArray, GetMaxNum) {
  struct Row {
    std::vector<const char*> keys;
    const char* prefix;
    int expected;
  };
  const std::vector<Row> rows = {
      {{"Count1", "Count7", "Count3"}, "Count", 7},
      {{}, "Count", 0},
      {{"Count-4"}, "Count", 0},
      {{"Count"}, "Count", 0},
      {{"Count12a"}, "Count", 12},
      {{"COUNT5", "Cou"}, "count", 5},
      {{"MediaCount9", "Media2"}, "Media", 2},
      {{"Count 3"}, "Count", 3},  // atoi skips white space
      {{"Count99999999999"}, "Count", 2147483647},
  };
  for (const Row& row : rows) {
    CParamStringArray store;
    for (const char* key : row.keys) store.SetData(key, "");
    EXPECT_EQ(store.GetMaxNum(row.prefix), row.expected) << row.prefix;
  }
}

// Past a few dozen pairs the store indexes its keys; lookups, first
// spelling and order must stay exactly those of the linear search.
TEST(ParamStringArray, LargeStoreBehavesLikeSmall) {
  // 100000 keys lie well past the point where the store indexes them.
  CParamStringArray store;
  std::string body;
  for (int i = 0; i < 100000; ++i)
    body += "Key" + std::to_string(i) + "=v" + std::to_string(i) + "#";
  body += "KEY5=again#key99999=last#";
  ASSERT_EQ(store.ReadBody(body.data(), static_cast<int>(body.size())), 1);
  // "KEY5" and "key99999" merge into existing keys, so the size stays 100000 and each keeps its
  // first spelling and position.
  EXPECT_EQ(store.GetSize(), 100000);
  EXPECT_STREQ(store.GetData("key5"), "again");
  EXPECT_STREQ(store.GetData("KEY99999"), "last");
  EXPECT_STREQ(store.PairAt(5).m_strKey, "Key5");
  EXPECT_STREQ(store.PairAt(99999).m_strKey, "Key99999");
  EXPECT_EQ(store.GetMaxNum("key"), 99999);
  EXPECT_THROW(store.GetData("Key100000"), CPosFindException);
}

}  // namespace
