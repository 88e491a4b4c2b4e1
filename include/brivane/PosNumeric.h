// Bounded numeric field values: CPosShort, CPosDword, CPosULongLong and
// CPosDecimal.
//
// Each instance carries its inclusive range and its text layout in its
// template arguments, e.g. CPosDword<1, 999999, 6> accepts 1 to 999999 and
// writes six zero-padded digits. The templates live entirely in this header
// and are compiled into the callers.
//
// Whole numbers are read the way the 32-bit run-time library reads them
// (where `long` is 32 bits), on every platform, so that a 64-bit host accepts
// and rejects exactly the texts that the 32-bit target does.
//
// Spell a 64-bit bound above 9223372036854775807 with a ULL suffix, e.g.
// CPosULongLong<1, 9999999999999999999ULL, 0>; without it the literal is not a
// valid signed constant.
#ifndef BRIVANE_POSNUMERIC_H
#define BRIVANE_POSNUMERIC_H

#include <brivane/CString.h>
#include <brivane/PosBaseData.h>
#include <brivane/PosExceptions.h>
#include <brivane/WinTypes.h>

#include <cstring>
#include <string>
#include <type_traits>

namespace brivane {
namespace numeric {

inline bool IsCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of a text as the C run-time sees it: white space,
// one optional sign, then decimal digits up to the first other character.
struct LeadingNumber {
  bool negative;
  // The digits' value, held at ~0ULL once it no longer fits in 64 bits.
  ULONGLONG magnitude;
};

inline LeadingNumber ReadLeadingNumber(const char* text) {
  LeadingNumber n = {false, 0};
  const char* p = text;
  while (IsCSpace(*p)) ++p;
  if (*p == '+' || *p == '-') n.negative = (*p++ == '-');
  const ULONGLONG kSaturated = ~0ULL;
  for (; IsDigit(*p); ++p) {
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (n.magnitude > (kSaturated - digit) / 10)
      n.magnitude = kSaturated;
    else
      n.magnitude = n.magnitude * 10 + digit;
  }
  return n;
}

// strtol(text, NULL, 10) with a 32-bit long: out-of-range numbers give the
// nearest limit, a text without a leading number gives 0. Never throws.
inline int ReadLong32(const char* text) {
  const LeadingNumber n = ReadLeadingNumber(text);
  if (n.negative) {
    if (n.magnitude >= 2147483648ULL) return -2147483647 - 1;
    return -static_cast<int>(n.magnitude);
  }
  if (n.magnitude > 2147483647ULL) return 2147483647;
  return static_cast<int>(n.magnitude);
}

// strtoul(text, NULL, 10) with a 32-bit long: a '-' negates in unsigned
// arithmetic ("-1" gives 4294967295), a magnitude beyond 32 bits gives
// 4294967295 whatever the sign. Never throws.
inline DWORD ReadULong32(const char* text) {
  const LeadingNumber n = ReadLeadingNumber(text);
  if (n.magnitude > 0xFFFFFFFFULL) return 0xFFFFFFFFu;
  const DWORD magnitude = static_cast<DWORD>(n.magnitude);
  return n.negative ? static_cast<DWORD>(0u - magnitude) : magnitude;
}

// atoi(text) with a 32-bit int; saturates where the run-time's result would
// be undefined. Never throws.
inline int ReadAtoi32(const char* text) { return ReadLong32(text); }

// Reads a text made of decimal digits only into `value`; false when any
// character is not a digit or the number does not fit in 64 bits.
inline bool ReadDigitsOnly(const char* text, ULONGLONG& value) {
  ULONGLONG n = 0;
  for (const char* p = text; *p; ++p) {
    if (!IsDigit(*p)) return false;
    const unsigned digit = static_cast<unsigned>(*p - '0');
    if (n > (~0ULL - digit) / 10) return false;
    n = n * 10 + digit;
  }
  value = n;
  return true;
}

// Reads a decimal text into its value times 10^places: the whole number at
// the start as atoi reads it, then the first `places` characters after the
// first '.', subtracted when the text holds a '-' anywhere; later fraction
// characters are cut off. False when the whole part or any step leaves the
// signed 32-bit range, or when a fraction character used is not a digit.
inline bool ReadScaledDecimal(const char* text, int places, int& value) {
  const long long kMin = -2147483647LL - 1, kMax = 2147483647LL;
  const LeadingNumber whole = ReadLeadingNumber(text);
  if (whole.magnitude > (whole.negative ? 2147483648ULL : 2147483647ULL)) return false;
  long long n = whole.negative ? -static_cast<long long>(whole.magnitude)
                               : static_cast<long long>(whole.magnitude);
  const bool negative = std::strchr(text, '-') != nullptr;
  const char* fraction = std::strchr(text, '.');
  fraction = fraction ? fraction + 1 : "";
  for (int i = 0; i < places; ++i) {
    n *= 10;  // |n| stays below 2^31 before each step, so no 64-bit overflow
    if (*fraction) {
      if (!IsDigit(*fraction)) return false;
      const int digit = *fraction++ - '0';
      n += negative ? -digit : digit;
    }
    if (n < kMin || n > kMax) return false;
  }
  value = static_cast<int>(n);
  return true;
}

// Decimal digits of an unsigned number.
inline CString UnsignedText(ULONGLONG value) {
  char buffer[24];
  char* p = buffer + sizeof buffer;
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return CString(p, static_cast<int>(buffer + sizeof buffer - p));
}

// Decimal digits of a signed number, with a '-' when it is negative.
inline CString SignedText(long long value) {
  if (value >= 0) return UnsignedText(static_cast<ULONGLONG>(value));
  return "-" + UnsignedText(0ULL - static_cast<ULONGLONG>(value));
}

// `text` padded on the left with '0' to `width` characters; never cut.
inline CString ZeroPadded(const CString& text, int width) {
  if (text.GetLength() >= width) return text;
  return CString(std::string(static_cast<size_t>(width - text.GetLength()), '0').c_str()) + text;
}

// The fixed-point text of a scaled integer: `places` decimals after a '.'
// and, before it, as many digits as needed (intWidth -1) or exactly intWidth
// positions, unused ones blank or '0' (padZero), excess digits dropped. A
// negative value gets a leading '-' or, with a fixed width, has its leftmost
// position replaced by '-'.
inline CString DecimalText(int scaled, int intWidth, int places, int padZero) {
  ULONGLONG a = scaled < 0 ? 0ULL - static_cast<ULONGLONG>(static_cast<long long>(scaled))
                           : static_cast<ULONGLONG>(scaled);
  std::string reversed;
  for (int i = 0; i < places; ++i, a /= 10) reversed += static_cast<char>('0' + a % 10);
  reversed += '.';
  if (intWidth < 0) {
    do {
      reversed += static_cast<char>('0' + a % 10);
      a /= 10;
    } while (a != 0);
    if (scaled < 0) reversed += '-';
  } else {
    for (int i = 0; i < intWidth; ++i) {
      if (i == 0 || a != 0) {
        reversed += static_cast<char>('0' + a % 10);
        a /= 10;
      } else {
        reversed += padZero ? '0' : ' ';
      }
    }
    if (scaled < 0) reversed.back() = '-';
  }
  return CString(std::string(reversed.rbegin(), reversed.rend()).c_str());
}

template <typename T>
bool InRange(T value, T low, T high) {
  return low <= value && value <= high;
}

// Enables a constructor for integer arguments only, so that a literal 0
// means the number rather than a null text.
template <typename T>
using IfInteger = typename std::enable_if<std::is_integral<T>::value, int>::type;

}  // namespace numeric
}  // namespace brivane

// A signed 16-bit whole number in nMin..nMax, written with at least nWidth
// characters (zero-padded on the left; 0: no padding).
template <int nMin, int nMax, int nWidth>
class CPosShort : public CPosBaseData {
  static_assert(-32768 <= nMin && nMin <= nMax && nMax <= 32767,
                "the bounds must lie in the 16-bit range");

 public:
  typedef short ValueType;

  // Empty value.
  CPosShort() : m_Value(0) {}
  // Converts `text` (see Convert); throws CTypeChangeException out of range.
  CPosShort(const char* text) : m_Value(0) { Convert(text); }  // NOLINT
  // Holds `value` as a 16-bit number, unchecked; not empty, no save data.
  template <typename T, brivane::numeric::IfInteger<T> = 0>
  CPosShort(T value) : m_Value(static_cast<short>(value)) {  // NOLINT
    m_bEmpty = 0;
  }
  CPosShort(const CPosShort&) = default;
  CPosShort& operator=(const CPosShort&) = default;
  ~CPosShort() override {}

  // Reads `text` as strtol (32-bit long, base 10) does; "" or NULL leaves the
  // value empty and gives 0. A number outside nMin..nMax throws
  // CTypeChangeException ("short", unpadded range) and leaves the value empty.
  // Keeps `text` as save data. Returns the new value.
  short Convert(const char* text) {
    Empty();
    if (!text || !*text) return 0;
    const int number = brivane::numeric::ReadLong32(text);
    if (!brivane::numeric::InRange(number, nMin, nMax))
      throw CTypeChangeException(text, "short", CString(), brivane::numeric::SignedText(nMin),
                                 brivane::numeric::SignedText(nMax));
    m_Value = static_cast<short>(number);
    m_strSaveData = text;
    m_bEmpty = 0;
    return m_Value;
  }

  // The signed digits, zero-padded to nWidth; "" when empty.
  operator CString() const {
    if (m_bEmpty) return CString();
    return brivane::numeric::ZeroPadded(brivane::numeric::SignedText(m_Value), nWidth);
  }

  // The number; throws CGetNullData("CPosShort") when empty.
  operator short() const {
    if (m_bEmpty) throw CGetNullData("CPosShort");
    return m_Value;
  }

  // The text last converted, exactly as received; "" when empty.
  CString GetSaveData() const { return m_bEmpty ? CString() : m_strSaveData; }

  short m_Value;
  CString m_strSaveData;
};

// An unsigned 32-bit whole number in nMin..nMax, written with at least nWidth
// characters (zero-padded on the left; 0: no padding).
template <DWORD nMin, DWORD nMax, int nWidth>
class CPosDword : public CPosBaseData {
  static_assert(nMin <= nMax, "empty range");

 public:
  typedef DWORD ValueType;

  // Empty value.
  CPosDword() : m_Value(0) {}
  // Converts `text` (see Convert); throws CTypeChangeException out of range.
  CPosDword(const char* text) : m_Value(0) { Convert(text); }  // NOLINT
  // Holds `value` as a 32-bit number, unchecked; not empty, no save data.
  template <typename T, brivane::numeric::IfInteger<T> = 0>
  CPosDword(T value) : m_Value(static_cast<DWORD>(value)) {  // NOLINT
    m_bEmpty = 0;
  }
  CPosDword(const CPosDword&) = default;
  CPosDword& operator=(const CPosDword&) = default;
  ~CPosDword() override {}

  // Reads `text` as strtoul (32-bit long, base 10) does, so "-1" reads as
  // 4294967295; "" or NULL leaves the value empty and gives 0. A number
  // outside nMin..nMax throws CTypeChangeException ("DWORD", unpadded range)
  // and leaves the value empty. Keeps `text` as save data. Returns the value.
  DWORD Convert(const char* text) {
    Empty();
    if (!text || !*text) return 0;
    const DWORD number = brivane::numeric::ReadULong32(text);
    if (!brivane::numeric::InRange(number, nMin, nMax))
      throw CTypeChangeException(text, "DWORD", CString(), brivane::numeric::UnsignedText(nMin),
                                 brivane::numeric::UnsignedText(nMax));
    m_Value = number;
    m_strSaveData = text;
    m_bEmpty = 0;
    return m_Value;
  }

  // The digits, zero-padded to nWidth; "" when empty.
  operator CString() const {
    if (m_bEmpty) return CString();
    return brivane::numeric::ZeroPadded(brivane::numeric::UnsignedText(m_Value), nWidth);
  }

  // The number; throws CGetNullData("CPosDword") when empty.
  operator DWORD() const {
    if (m_bEmpty) throw CGetNullData("CPosDword");
    return m_Value;
  }

  // The text last converted, exactly as received; "" when empty.
  CString GetSaveData() const { return m_bEmpty ? CString() : m_strSaveData; }

  DWORD m_Value;
  CString m_strSaveData;
};

// An unsigned 64-bit whole number in nMin..nMax, written with at least nWidth
// characters (zero-padded on the left; 0: no padding).
template <ULONGLONG nMin, ULONGLONG nMax, int nWidth>
class CPosULongLong : public CPosBaseData {
  static_assert(nMin <= nMax, "empty range");

 public:
  typedef ULONGLONG ValueType;

  // Empty value.
  CPosULongLong() : m_Value(0) {}
  // Converts `text` (see Convert); throws CTypeChangeException when invalid.
  CPosULongLong(const char* text) : m_Value(0) { Convert(text); }  // NOLINT
  // Holds `value` as a 64-bit number, unchecked; not empty, no save data.
  template <typename T, brivane::numeric::IfInteger<T> = 0>
  CPosULongLong(T value) : m_Value(static_cast<ULONGLONG>(value)) {  // NOLINT
    m_bEmpty = 0;
  }
  CPosULongLong(const CPosULongLong&) = default;
  CPosULongLong& operator=(const CPosULongLong&) = default;
  ~CPosULongLong() override {}

  // Reads `text`, which must consist of decimal digits only; "" or NULL
  // leaves the value empty and gives 0. Any other character, a number beyond
  // 64 bits, or one outside nMin..nMax throws CTypeChangeException
  // ("ULONGLONG", unpadded range) and leaves the value empty. Keeps `text` as
  // save data. Returns the new value.
  ULONGLONG Convert(const char* text) {
    Empty();
    if (!text || !*text) return 0;
    ULONGLONG number = 0;
    if (!brivane::numeric::ReadDigitsOnly(text, number) ||
        !brivane::numeric::InRange(number, nMin, nMax))
      throw CTypeChangeException(text, "ULONGLONG", CString(), brivane::numeric::UnsignedText(nMin),
                                 brivane::numeric::UnsignedText(nMax));
    m_Value = number;
    m_strSaveData = text;
    m_bEmpty = 0;
    return m_Value;
  }

  // The digits, zero-padded to nWidth; "" when empty.
  operator CString() const {
    if (m_bEmpty) return CString();
    return brivane::numeric::ZeroPadded(brivane::numeric::UnsignedText(m_Value), nWidth);
  }

  // The number; throws CGetNullData("CPosULongLong") when empty.
  operator ULONGLONG() const {
    if (m_bEmpty) throw CGetNullData("CPosULongLong");
    return m_Value;
  }

  // The text last converted, exactly as received; "" when empty.
  CString GetSaveData() const { return m_bEmpty ? CString() : m_strSaveData; }

  ULONGLONG m_Value;
  CString m_strSaveData;
};

// A fixed-point decimal with nPlaces decimals, held as the signed 32-bit
// integer value times 10^nPlaces; nMin and nMax bound that scaled integer.
// The text has nIntWidth positions before the '.' (-1: as many as needed),
// unused ones filled with blanks (nPadZero 0) or '0' (nonzero).
template <int nMin, int nMax, int nIntWidth, int nPlaces, int nPadZero>
class CPosDecimal : public CPosBaseData {
  static_assert(nMin <= nMax, "empty range");
  static_assert(nIntWidth == -1 || nIntWidth >= 1, "integer width is -1 or positive");
  static_assert(0 <= nPlaces && nPlaces <= 9, "places must be 0 to 9");

 public:
  typedef int ValueType;

  // Empty value.
  CPosDecimal() : m_Value(0) {}
  // Converts `text` (see Convert); throws CTypeChangeException when invalid.
  CPosDecimal(const char* text) : m_Value(0) { Convert(text); }  // NOLINT
  // Holds `scaled` (the decimal times 10^nPlaces), unchecked; not empty, no
  // save data.
  template <typename T, brivane::numeric::IfInteger<T> = 0>
  CPosDecimal(T scaled) : m_Value(static_cast<int>(scaled)) {  // NOLINT
    m_bEmpty = 0;
  }
  CPosDecimal(const CPosDecimal&) = default;
  CPosDecimal& operator=(const CPosDecimal&) = default;
  ~CPosDecimal() override {}

  // Reads `text` into the scaled integer: the whole number as atoi reads it,
  // then nPlaces fraction characters after the first '.' (missing ones count
  // as 0, later ones are cut off), subtracted when the text holds a '-'. ""
  // or NULL leaves the value empty and gives 0. A fraction character used
  // that is not a digit, a result beyond 32 bits, or one outside nMin..nMax
  // throws CTypeChangeException ("DecimalData", range in decimal form) and
  // leaves the value empty. Keeps `text` as save data. Returns the value.
  int Convert(const char* text) {
    Empty();
    if (!text || !*text) return 0;
    int number = 0;
    if (!brivane::numeric::ReadScaledDecimal(text, nPlaces, number) ||
        !brivane::numeric::InRange(number, nMin, nMax))
      throw CTypeChangeException(text, "DecimalData", CString(), TextOf(nMin), TextOf(nMax));
    m_Value = number;
    m_strSaveData = text;
    m_bEmpty = 0;
    return m_Value;
  }

  // The decimal text form, e.g. "12.50"; "" when empty.
  operator CString() const { return m_bEmpty ? CString() : TextOf(m_Value); }

  // The scaled integer; throws CGetNullData("CPosDecimal") when empty.
  operator int() const {
    if (m_bEmpty) throw CGetNullData("CPosDecimal");
    return m_Value;
  }

  // The text last converted, exactly as received; "" when empty.
  CString GetSaveData() const { return m_bEmpty ? CString() : m_strSaveData; }

  int m_Value;
  CString m_strSaveData;

 private:
  static CString TextOf(int scaled) {
    return brivane::numeric::DecimalText(scaled, nIntWidth, nPlaces, nPadZero);
  }
};

#endif  // BRIVANE_POSNUMERIC_H
