// SPDX-License-Identifier: MIT
// The hashed lookup of enumeration texts against the entry-by-entry lookup
// it replaced, kept here as the reference.
#include <brivane/PosEnumTypes.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "text/Cp932.h"
#include "values/EnumIndex.h"

namespace {

// The first entry whose text equals `text` without regard to case, or the
// catch-all before it; -1 when none.
int ReferencePosition(const CPosEnumTable& table, const char* text) {
  const CPosEnumEntry* const begin = table.pEntries;
  const CPosEnumEntry* const end = begin + table.nCount;
  const CPosEnumEntry* const found = std::find_if(begin, end, [text](const CPosEnumEntry& entry) {
    return !entry.pszText || brivane::platform::MbsICmp(entry.pszText, text) == 0;
  });
  return found == end ? -1 : static_cast<int>(found - begin);
}

// ValueOf's answer as a value, or -1 for CTagFindException (whose texts are
// checked on the way); `counted` passes the text's length along.
int LookedUp(const CPosEnumTable& table, const std::string& text, bool counted) {
  try {
    return counted ? table.ValueOf(text.c_str(), std::strlen(text.c_str()))
                   : table.ValueOf(text.c_str());
  } catch (const CTagFindException& e) {
    EXPECT_STREQ(table.pszClass, e.m_strClass);
    EXPECT_STREQ(table.pszTag, e.m_strTag);
    EXPECT_STREQ("", e.m_strKey);
    EXPECT_STREQ(text.c_str(), e.m_strData);
    return -1;
  }
}

// LookedUp, which must not depend on whether the length is passed along.
int LookedUp(const CPosEnumTable& table, const std::string& text) {
  const int found = LookedUp(table, text, false);
  EXPECT_EQ(found, LookedUp(table, text, true)) << text;
  return found;
}

std::string WithCase(std::string text, int mode) {
  for (size_t i = 0; i < text.size(); ++i) {
    char& c = text[i];
    const bool upper = mode == 0 || (mode == 2 && i % 2 == 0);
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Every text of every table, then each one's case variants, its prefixes,
// each with a byte added at either end, and bytes from 0x80 up around it.
std::vector<std::string> Probes() {
  std::vector<std::string> texts = {"", " ", "\x81", "\x82\x60", "\xFC", "\xFF\xFE"};
  std::vector<std::string> declared;
  for (int t = 0; t < CPosEnumTable::GetCount(); ++t) {
    const CPosEnumTable& table = *CPosEnumTable::GetAt(t);
    for (int i = 0; i < table.nCount; ++i)
      if (table.pEntries[i].pszText) declared.push_back(table.pEntries[i].pszText);
  }
  for (const std::string& text : declared) {
    for (int mode = 0; mode < 3; ++mode) texts.push_back(WithCase(text, mode));
    for (size_t n = 0; n < text.size(); ++n) texts.push_back(text.substr(0, n));
    for (const char* extra : {" ", "x", "\t", "\x81", "\xE0", "\xFF"}) {
      texts.push_back(text + extra);
      texts.push_back(extra + text);
    }
    texts.push_back(text.substr(1));
    texts.push_back("\x82" + WithCase(text, 0));
  }
  std::mt19937 random(20240601);
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 16, ' ');
    for (char& c : text) c = static_cast<char>(1 + random() % 255);
    texts.push_back(text);
  }
  return texts;
}

TEST(EnumLookup, EveryTableAnswersAsTheReference) {
  const std::vector<std::string> probes = Probes();
  for (int t = 0; t < CPosEnumTable::GetCount(); ++t) {
    const CPosEnumTable& table = *CPosEnumTable::GetAt(t);
    SCOPED_TRACE(table.pszClass);
    ASSERT_NE(nullptr, brivane::enumindex::IndexOf(&table));
    for (const std::string& text : probes) {
      const int position = ReferencePosition(table, text.c_str());
      ASSERT_EQ(position < 0 ? -1 : table.pEntries[position].nValue, LookedUp(table, text))
          << '"' << text << '"';
    }
  }
}

// Tables the library does not declare: texts equal but for case, a
// catch-all before other entries, a double-byte text whose trail byte is a
// letter (not folded), values out of order.
const CPosEnumEntry kOdd[] = {{5, "Ab"},
                              {6, "aB"},
                              {7,
                               "\x82"
                               "A"},
                              {8, nullptr},
                              {9,
                               "\x82"
                               "a"},
                              {10, "later"},
                              {11, nullptr}};
const CPosEnumEntry kNoText[] = {{0, nullptr}};
const CPosEnumTable kOddTables[] = {{"COdd", "tagOdd", kOdd, 7},
                                    {"COddHead", "tagOdd", kOdd, 3},
                                    {"CNoText", "tagNone", kNoText, 1},
                                    {"CEmpty", "tagNone", kNoText, 0}};

TEST(EnumLookup, AnIndexOfAnyTableAnswersAsTheReference) {
  const char* probes[] = {"ab",
                          "AB",
                          "aB",
                          "\x82"
                          "A",
                          "\x82"
                          "a",
                          "later",
                          "LATER",
                          "",
                          "x",
                          "Ab ",
                          "\x82"};
  for (const CPosEnumTable& table : kOddTables) {
    SCOPED_TRACE(table.pszClass);
    EXPECT_EQ(nullptr, brivane::enumindex::IndexOf(&table));  // searched entry by entry
    const brivane::enumindex::Index index =
        brivane::enumindex::MakeIndex(table.pEntries, table.nCount);
    for (const char* text : probes) {
      SCOPED_TRACE(text);
      EXPECT_EQ(ReferencePosition(table, text),
                brivane::enumindex::Find(index, table, text, std::strlen(text)));
      const int position = ReferencePosition(table, text);
      EXPECT_EQ(position < 0 ? -1 : table.pEntries[position].nValue, LookedUp(table, text));
    }
  }
  // Texts by value, where values are not positions.
  EXPECT_STREQ("Ab", kOddTables[0].TextOf(5));
  EXPECT_STREQ("later", kOddTables[0].TextOf(10));
  EXPECT_EQ(nullptr, kOddTables[0].TextOf(0));
  EXPECT_EQ(nullptr, kOddTables[0].TextOf(8));
}

}  // namespace
