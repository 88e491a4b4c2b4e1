// SPDX-License-Identifier: MIT
// The tool's small parts: code page 932 text shown as UTF-8, JSON output,
// and option parsing.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Args.h"
#include "Json.h"
#include "Text.h"

namespace brivane_cli {
namespace {

// Pairs an input with the exact text the function under test must return; shared by the
// table-driven tests below.
struct Case {
  std::string input;
  std::string expected;
};

// A lead byte followed by a valid trail byte becomes one UTF-8 character; a lead byte alone, at
// the end or before a byte that is no trail, is escaped as \xNN and the next byte is judged
// afresh, so "\x81 x" keeps " x".
TEST(Cp932Text, ShowsCharactersAndEscapesEverythingElse) {
  const std::vector<Case> cases = {
      {"ABC-1", "ABC-1"},
      {"\x93\x63\x92\x86", "\xE7\x94\xB0\xE4\xB8\xAD"},  // 田中
      {"\xB1\xDF", "\xEF\xBD\xB1\xEF\xBE\x9F"},          // half-width ｱﾟ
      {"\x82\xA0\x5C", "\xE3\x81\x82\\"},                // あ and the backslash
      {"\x81", "\\x81"},                                 // a lead byte at the end
      {"\x81 x", "\\x81 x"},       // a lead byte before a byte that is no trail
      {"\x81\x7F", "\\x81\\x7f"},  // 0x7F is no trail byte
      {"\x85\x40", "\\x85@"},      // a pair with no character
      {std::string("\x80\xA0\xFD\xFE\xFF"), "\\x80\\xa0\\xfd\\xfe\\xff"},
      {"a\tb\r\n\x1b[1m\x7F", "a\\tb\\r\\n\\x1b[1m\\x7f"},
      {std::string("a\0b", 3), "a\\x00b"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowCp932(c.input), c.expected) << c.input;
  // With the second argument true, tab is kept as a tab while 0x01 is still escaped.
  EXPECT_EQ(ShowCp932("a\tb\x01", true), "a\tb\\x01");
  // Cp932ToUtf8 leaves control bytes raw and escapes only what has no character, here the lone
  // lead byte at the end.
  EXPECT_EQ(Cp932ToUtf8("a\tb\x01\x81"), "a\tb\x01\\x81");
}

TEST(Cp932Text, AnyBytesGiveCleanUtf8) {
  // The fixed seed makes the 2000 rounds the same on every run, so a failing input can be
  // reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    // Each round is 0 to 23 random bytes, the empty string included.
    std::string bytes(random() % 24, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    const std::string shown = ShowCp932(bytes);
    // Valid UTF-8 without a control character is left as it is.
    EXPECT_EQ(ShowUtf8(shown), shown);
  }
}

TEST(Utf8Text, ShowUtf8EscapesInvalidSequencesAndControls) {
  // Every byte of a rejected sequence is escaped, not only the first, and a C1 control is escaped
  // even though its two bytes are well-formed UTF-8.
  const std::vector<Case> cases = {
      {"\xE7\x94\xB0 ok", "\xE7\x94\xB0 ok"},
      {"\xFF", "\\xff"},
      {"\xC0\xAF", "\\xc0\\xaf"},           // overlong "/"
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},  // a surrogate
      {"\xE7\x94", "\\xe7\\x94"},           // cut short
      {"\xC2\x9B"
       "2J",
       "\\xc2\\x9b2J"},  // C1 control
      {"a\x1b"
       "b\n",
       "a\\x1bb\\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowUtf8(c.input), c.expected) << c.input;
}

TEST(Utf8Text, ConvertsToCodePage932) {
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"\xE7\x94\xB0\xE4\xB8\xAD", "\x93\x63\x92\x86"},  // 田中
      {"\xEF\xBE\x95\xEF\xBD\xB7", "\xD5\xB7"},          // ﾕｷ
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(Utf8ToCp932(c.input, out)) << c.input;
    EXPECT_EQ(out, c.expected);
  }
  std::string out;
  // Conversion returns false for input that is not UTF-8 or has no code page 932 form; out is not
  // checked after a failure.
  EXPECT_FALSE(Utf8ToCp932("\xFF", out));
  EXPECT_FALSE(Utf8ToCp932("\x93\x63", out));          // code page 932, not UTF-8
  EXPECT_FALSE(Utf8ToCp932("\xF0\x9F\x98\x80", out));  // no code page 932 form
}

TEST(Json, QuotesStrings) {
  const std::vector<Case> cases = {
      {"plain", "\"plain\""},
      {"say \"hi\"\\", "\"say \\\"hi\\\"\\\\\""},
      {"a\tb\r\n\b\f", "\"a\\tb\\r\\n\\b\\f\""},
      {"\x01\x1f\x7f", "\"\\u0001\\u001f\\u007f\""},
      {"\xE7\x94\xB0", "\"\xE7\x94\xB0\""},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonQuote(c.input), c.expected);
}

TEST(Json, WritesNestedDocuments) {
  std::string out;
  JsonWriter json(out);
  json.BeginObject();
  json.Member("name", "x");
  json.Key("list");
  json.BeginArray();
  json.Int(-1);
  // The largest 64-bit unsigned value, which must appear in full as 20 digits.
  json.UInt(18446744073709551615ull);
  json.Null();
  json.BeginObject();
  json.EndObject();
  json.BeginArray();
  json.EndArray();
  json.EndArray();
  json.Member("ok", true);
  json.EndObject();
  json.Finish();
  // Each level indents by two spaces, an empty object or array is written as {} or [], and the
  // document ends with a newline.
  EXPECT_EQ(out,
            "{\n  \"name\": \"x\",\n  \"list\": [\n    -1,\n    18446744073709551615,\n    null,\n "
            "   {},\n"
            "    []\n  ],\n  \"ok\": true\n}\n");
}

TEST(Args, SortsOptionsAndOperands) {
  // Each option is a long name, a short letter (0 for none) and whether it takes a value.
  const std::vector<OptionInfo> options = {
      {"json", 0, false}, {"output", 'o', true}, {"help", 'h', false}};
  struct ArgsCase {
    std::vector<std::string> argv;
    std::vector<std::string> operands;
    std::string output;  // value of --output, "-" when absent
    bool json;
  };
  // Options may sit among operands; a value follows as the next word, after the first "=" (so
  // "f=g" is the value), or glued to the short letter as "-of"; "-" alone is an operand, "--"
  // makes every later word an operand, and words not starting with "-" stay operands.
  const std::vector<ArgsCase> cases = {
      {{"a", "--json", "b"}, {"a", "b"}, "-", true},
      {{"--output", "f", "x"}, {"x"}, "f", false},
      {{"--output=f=g", "x"}, {"x"}, "f=g", false},
      {{"-o", "f"}, {}, "f", false},
      {{"-of"}, {}, "f", false},
      {{"-", "--", "--json", "-o"}, {"-", "--json", "-o"}, "-", false},
      {{"K=-1", "K2=--x"}, {"K=-1", "K2=--x"}, "-", false},
  };
  for (const ArgsCase& c : cases) {
    Args args;
    std::string error;
    ASSERT_TRUE(ParseArgs(c.argv, options, args, error)) << error;
    EXPECT_EQ(args.operands, c.operands);
    EXPECT_EQ(args.Has("output") ? args.Value("output") : "-", c.output);
    EXPECT_EQ(args.Has("json"), c.json);
  }
}

TEST(Args, RefusesWhatItDoesNotKnow) {
  const std::vector<OptionInfo> options = {{"json", 0, false}, {"output", 'o', true}};
  // Messages name the option in its long form even when the short one was given, so "-o" without a
  // value reports --output, and unprintable bytes of the argument appear escaped as \xNN.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--jsn"}, "unknown option --jsn"},
      {{"-x"}, "unknown option -x"},
      {{"--json=1"}, "option --json takes no value"},
      {{"--output"}, "option --output needs a value"},
      {{"a", "-o"}, "option --output needs a value"},
      {{"--j\x1b[2J"}, "unknown option --j\\x1b[2J"},  // shown escaped
      {{"-\xff"}, "unknown option -\\xff"},
  };
  for (const auto& c : cases) {
    Args args;
    std::string error;
    EXPECT_FALSE(ParseArgs(c.first, options, args, error));
    EXPECT_EQ(error, c.second);
  }
}

}  // namespace
}  // namespace brivane_cli
