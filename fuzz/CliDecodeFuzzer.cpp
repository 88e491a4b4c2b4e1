// SPDX-License-Identifier: MIT
// The tool's decoder on arbitrary files, in its text and its JSON form. Any
// bytes must give a report: exit status 0 or 1, valid UTF-8 throughout, and
// in JSON one well-formed document.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Decode.h"
#include "FuzzSupport.h"

namespace {

// Length of the valid UTF-8 sequence at `i`, or 0 (overlong forms,
// surrogates and code points past U+10FFFF are invalid).
size_t Utf8Sequence(const std::string& s, size_t i) {
  // The lead byte fixes the sequence length and the smallest code point that length may carry. For
  // example, C0 80 decodes to 0, which is below 0x80, so it is rejected as overlong. Stray
  // continuation bytes (80 to BF) and lead bytes F8 and above return 0 here.
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return 1;
  size_t n = 0;
  unsigned min = 0, cp = 0;
  if ((c & 0xE0) == 0xC0)
    n = 2, min = 0x80, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0)
    n = 3, min = 0x800, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0)
    n = 4, min = 0x10000, cp = c & 0x07;
  else
    return 0;
  // A sequence cut off by the end of the string counts as invalid, so the loop never reads past
  // s.size().
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (t & 0x3F);
  }
  // For example, ED A0 80 decodes to 0xD800, a surrogate, and F4 90 80 80 decodes to 0x110000,
  // which is out of range; both return 0.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// An empty string passes, and the first invalid sequence ends the scan.
bool IsUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = Utf8Sequence(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// A strict JSON reader that only says whether the text is one document.
class JsonCheck {
 public:
  // Only a reference is kept, so the checked string must outlive this object.
  explicit JsonCheck(const std::string& s) : m_s(s) {}
  bool Document() {
    // A document is one value at depth 0 followed by nothing but whitespace.
    if (!Value(0)) return false;
    Space();
    return m_i == m_s.size();
  }

 private:
  void Space() {
    while (m_i < m_s.size() &&
           (m_s[m_i] == ' ' || m_s[m_i] == '\n' || m_s[m_i] == '\r' || m_s[m_i] == '\t'))
      ++m_i;
  }
  // Whitespace is skipped before the character is matched, so callers that use Take need not call
  // Space first.
  bool Take(char c) {
    Space();
    if (m_i < m_s.size() && m_s[m_i] == c) return ++m_i, true;
    return false;
  }
  bool Word(const char* w) {
    const std::string word(w);
    if (m_s.compare(m_i, word.size(), word) != 0) return false;
    m_i += word.size();
    return true;
  }
  bool String() {
    if (!Take('"')) return false;
    while (m_i < m_s.size()) {
      const unsigned char c = static_cast<unsigned char>(m_s[m_i++]);
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c != '\\') continue;
      if (m_i >= m_s.size()) return false;
      const char e = m_s[m_i++];
      if (e == 'u') {
        for (int k = 0; k < 4; ++k, ++m_i)
          if (m_i >= m_s.size() || !std::isxdigit(static_cast<unsigned char>(m_s[m_i])))
            return false;
      } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
        return false;
      }
    }
    return false;
  }
  bool Number() {
    const size_t start = m_i;
    if (m_i < m_s.size() && m_s[m_i] == '-') ++m_i;
    if (m_i >= m_s.size() || !std::isdigit(static_cast<unsigned char>(m_s[m_i]))) return false;
    // A leading zero may not be followed by another digit: "-012" fails, while "0" and "0.5" pass.
    if (m_s[m_i] == '0' && m_i + 1 < m_s.size() &&
        std::isdigit(static_cast<unsigned char>(m_s[m_i + 1])))
      return false;
    while (m_i < m_s.size() &&
           (std::isdigit(static_cast<unsigned char>(m_s[m_i])) || m_s[m_i] == '.' ||
            m_s[m_i] == 'e' || m_s[m_i] == 'E' || m_s[m_i] == '+' || m_s[m_i] == '-'))
      ++m_i;
    return m_i > start;
  }
  bool Value(int depth) {
    // Nesting deeper than 64 levels fails, which bounds the recursion.
    if (depth > 64) return false;
    Space();
    if (m_i >= m_s.size()) return false;
    const char c = m_s[m_i];
    if (c == '"') return String();
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++m_i;
      // Empty containers such as "[]" or "{ }" close at once.
      if (Take(close)) return true;
      do {
        // Each object member needs a string key and a colon before its value.
        if (c == '{' && !(String() && Take(':'))) return false;
        if (!Value(depth + 1)) return false;
      } while (Take(','));
      return Take(close);
    }
    if (c == 't') return Word("true");
    if (c == 'f') return Word("false");
    if (c == 'n') return Word("null");
    return Number();
  }

  const std::string& m_s;
  size_t m_i = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  // The same bytes are decoded twice, first as a text report and then as a JSON report.
  for (bool json : {false, true}) {
    brivane_cli::DecodeOptions options;
    options.name = "fuzz.txt";
    options.json = json;
    std::string out;
    const int status = brivane_cli::DecodeText(file, options, out);
    BRIVANE_FUZZ_CHECK(status == 0 || status == 1, std::to_string(status));
    BRIVANE_FUZZ_CHECK(IsUtf8(out), json ? "JSON report" : "text report");
    // The failure detail shows only the first 2000 bytes of the report.
    if (json) BRIVANE_FUZZ_CHECK(JsonCheck(out).Document(), out.substr(0, 2000));
  }
  return 0;
}
