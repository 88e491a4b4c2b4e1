// SPDX-License-Identifier: MIT
// CParamStringArray::GetIndexes: which stored keys are items of an indexed
// field, in what order, whatever the indexes.
#include <brivane/ParamStringArray.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> IndexesOf(const std::vector<std::string>& keys, const char* prefix) {
  CParamStringArray store;
  for (const std::string& key : keys) store.SetData(key.c_str(), "v");
  return store.GetIndexes(prefix);
}

TEST(ParamStringArrayIndexes, ItemsAreTheKeysTheGetterBuilds) {
  struct Row {
    std::vector<std::string> keys;
    const char* prefix;
    std::vector<int> expected;
  };
  const std::vector<Row> rows = {
      {{}, "Count", {}},
      {{"Count3", "Count1", "Count2"}, "Count", {1, 2, 3}},  // index order, not store order
      {{"Count9", "Count1", "Count5"}, "Count", {1, 5, 9}},  // gaps stay gaps
      {{"COUNT2", "count1"}, "Count", {1, 2}},               // no case
      {{"Count1", "COUNT1", "count1"}, "cOUNT", {1}},        // one pair, one index
      {{"Count-1", "Count0", "Count-2147483648"}, "Count", {-2147483647 - 1, -1, 0}},
      {{"Count2147483647"}, "Count", {2147483647}},  // one pair, one step
      {{"Media1", "MediaCount2", "MediaCount", "Media"}, "Media", {1}},
      {{"Media1", "MediaCount2", "MediaCount", "Media"}, "MediaCount", {2}},
      // Not what "%s%d" writes: no items.
      {{"Count", "Count01", "Count00", "Count-0", "Count+1", "Count 1", "Count1 ", "Count1a",
        "Count-", "Count--1", "Count2147483648", "Count-2147483649", "Count99999999999",
        "Count\x82\x60", "Cou", "XCount1"},
       "Count",
       {}},
      {{"7", "-3", "x1"}, "", {-3, 7}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.prefix);
    EXPECT_EQ(IndexesOf(row.keys, row.prefix), row.expected) << ::testing::PrintToString(row.keys);
  }
}

TEST(ParamStringArrayIndexes, PrefixOfDoubleByteCharactersAndNull) {
  // 0x82 0x61 is one double-byte character: its trail byte is the code of
  // 'a' but does not fold, so 0x82 0x41 is another character.
  const std::string a = "\x82\x61", other = "\x82\x41";
  EXPECT_EQ(IndexesOf({a + "12", other + "3"}, a.c_str()), std::vector<int>{12});
  EXPECT_EQ(IndexesOf({"4", "Count1"}, nullptr), std::vector<int>{4});
}

// Past a few dozen pairs the store looks keys up through an index; the walk
// must not care, and finds every item of a large store once, in order.
TEST(ParamStringArrayIndexes, LargeStoreInReverseOrder) {
  std::vector<std::string> keys;
  std::vector<int> expected;
  for (int i = 4999; i >= 0; --i) keys.push_back("Item" + std::to_string(i * 3));
  for (int i = 0; i < 5000; ++i) expected.push_back(i * 3);
  keys.push_back("ITEM3");
  EXPECT_EQ(IndexesOf(keys, "item"), expected);
}

}  // namespace
