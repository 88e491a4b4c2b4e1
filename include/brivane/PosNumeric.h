// SPDX-License-Identifier: MIT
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
// No value outside its range is ever sent: a number out of range throws
// CTypeChangeException when the value is built from it, and a command's
// putter refuses such a value with the same exception and the field's key.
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
#include <limits>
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

// True when the integers a and b, of any types, satisfy a < b as numbers
// (a negative number is less than every unsigned one).
template <class A, class B>
constexpr bool Less(A a, B b) {
  if constexpr (std::is_signed<A>::value == std::is_signed<B>::value) {
    return a < b;
  } else if constexpr (std::is_signed<A>::value) {
    return a < 0 || static_cast<typename std::make_unsigned<A>::type>(a) < b;
  } else {
    return b > 0 && a < static_cast<typename std::make_unsigned<B>::type>(b);
  }
}

// True when the integer n lies in low..high, compared as numbers.
template <class N, class V>
constexpr bool Within(N n, V low, V high) {
  return !Less(n, low) && !Less(high, n);
}

// The decimal digits of any integer, with a '-' when it is negative.
template <class N>
CString DigitsOf(N n) {
  if constexpr (std::is_signed<N>::value) return SignedText(static_cast<long long>(n));
  return UnsignedText(static_cast<ULONGLONG>(n));
}

// The text layout of the whole-number templates: the digits, zero-padded to
// nWidth; their range texts are never padded.
template <int nWidth>
struct WholeForm {
  // The most bytes that Write writes.
  static constexpr size_t kMostChars = 21 + (nWidth > 0 ? static_cast<size_t>(nWidth) : 0);

  template <class V>
  static CString TextOf(V value) {
    return ZeroPadded(DigitsOf(value), nWidth);
  }
  // Writes TextOf(value) into `out`, which holds kMostChars bytes, without a
  // NUL; returns its length. Never throws.
  template <class V>
  static size_t Write(V value, char* out) {
    using Unsigned = typename std::make_unsigned<V>::type;
    const bool negative = Less(value, 0);
    Unsigned magnitude = negative ? static_cast<Unsigned>(0 - static_cast<Unsigned>(value))
                                  : static_cast<Unsigned>(value);
    char digits[21];
    size_t n = 0;
    do {
      digits[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (negative) digits[n++] = '-';
    size_t length = 0;
    for (int pad = static_cast<int>(n); pad < nWidth; ++pad) out[length++] = '0';
    while (n > 0) out[length++] = digits[--n];
    return length;
  }
  template <class V>
  static CString RangeText(V bound) {
    return DigitsOf(bound);
  }
};

// The text layout of CPosDecimal; its range texts take the same form.
template <int nIntWidth, int nPlaces, int nPadZero>
struct DecimalForm {
  static CString TextOf(int scaled) { return DecimalText(scaled, nIntWidth, nPlaces, nPadZero); }
  static CString RangeText(int bound) { return TextOf(bound); }
};

// Enables a constructor for integer arguments only, so that a literal 0
// means the number rather than a null text.
template <typename T>
using IfInteger = typename std::enable_if<std::is_integral<T>::value, int>::type;

}  // namespace numeric
}  // namespace brivane

// What the four numeric templates share. `Derived` says only what differs:
// its reading of a text (static bool Read(const char*, R&), false for a text
// it cannot read; R is the type the reading gives before the range check),
// and its names (static TypeName(), as exceptions report it, and
// ClassName()). V is the value type, nMin..nMax the inclusive range, Form
// the text layout.
//
// Text and numbers alike are checked against nMin..nMax when a value is built
// or converted; a failure throws CTypeChangeException with an empty key.
// A command's putter refuses a value outside the range however it was made
// (m_Value is public) with CTypeChangeException carrying the type name, the
// range texts and the field's name as key, and stores nothing
// (PosCommandClass.h).
template <class Derived, class V, V nMin, V nMax, class Form>
class CPosNumeric : public CPosBaseData {
  static_assert(nMin <= nMax, "empty range");

 public:
  typedef V ValueType;
  typedef Form TextForm;

  // Empty value, no save data.
  CPosNumeric() : m_Value(0) {}
  // Converts `text` (see Convert); throws CTypeChangeException when invalid.
  CPosNumeric(const char* text) : m_Value(0) { Convert(text); }  // NOLINT
  // Holds `number`, of any integer type, as the value; not empty, no save
  // data. A number outside nMin..nMax throws CTypeChangeException (empty key;
  // m_strData the text form the value would have, or the number's decimal
  // digits when it does not fit V; type name and range texts as Convert).
  template <typename N, brivane::numeric::IfInteger<N> = 0>
  CPosNumeric(N number) : m_Value(Checked(number)) {  // NOLINT
    m_bEmpty = 0;
  }

  // Reads `text` as Derived::Read does; "" or NULL leaves the value empty and
  // gives 0. A text Derived cannot read, or a number outside nMin..nMax,
  // throws Rejection(text) and leaves the value empty. Keeps `text` as save
  // data. Returns the new value.
  V Convert(const char* text) {
    if (!text) text = "";
    return Convert(text, std::strlen(text));
  }
  // Convert(text) for a text whose `length` (below 2^31) is known: requires
  // text[length] to be its first NUL. Saves measuring the text again.
  V Convert(const char* text, size_t length) {
    Empty();
    if (length == 0) return 0;
    V number = 0;
    if (!ReadInRange(&Derived::Read, text, number)) throw Rejection(text);
    m_Value = number;
    m_strSaveData.Assign(text, static_cast<int>(length));
    m_bEmpty = 0;
    return m_Value;
  }

  // True, with the number in `number`, when Convert(text) would accept
  // `text` as a value (not empty); false when it would throw or give an
  // empty value. Keeps nothing and never throws.
  static bool ReadsAs(const char* text, V& number) {
    return text && *text && ReadInRange(&Derived::Read, text, number);
  }
  // True when `number` lies in nMin..nMax, as every value must. Never throws.
  static constexpr bool InRange(V number) { return brivane::numeric::Within(number, nMin, nMax); }

  // The text form by Form, e.g. "000123" or "12.50"; "" when empty.
  operator CString() const { return m_bEmpty ? CString() : Form::TextOf(m_Value); }

  // The number; throws CGetNullData (the class name) when empty.
  operator V() const {
    if (m_bEmpty) throw CGetNullData(Derived::ClassName());
    return m_Value;
  }

  // The text last converted, exactly as received; "" when empty.
  CString GetSaveData() const { return m_bEmpty ? CString() : m_strSaveData; }

  // The exception that refuses `text`: CTypeChangeException with the type
  // name, an empty key and the range texts. Never throws itself.
  static CTypeChangeException Rejection(const CString& text) {
    return CTypeChangeException(text, Derived::TypeName(), CString(), Form::RangeText(nMin),
                                Form::RangeText(nMax));
  }

  V m_Value;
  CString m_strSaveData;

 private:
  template <class R>
  static bool ReadInRange(bool (*read)(const char*, R&), const char* text, V& number) {
    R read_number = 0;
    if (!read(text, read_number) || !brivane::numeric::Within(read_number, nMin, nMax))
      return false;
    number = static_cast<V>(read_number);
    return true;
  }

  template <typename N>
  static V Checked(N number) {
    using brivane::numeric::Within;
    if (Within(number, nMin, nMax)) return static_cast<V>(number);
    const bool fits = Within(number, std::numeric_limits<V>::min(), std::numeric_limits<V>::max());
    throw Rejection(fits ? Form::TextOf(static_cast<V>(number))
                         : brivane::numeric::DigitsOf(number));
  }
};

// A signed 16-bit whole number in nMin..nMax, written with at least nWidth
// characters (zero-padded on the left; 0: no padding). Reads its text as
// strtol (32-bit long, base 10) does. Type name "short".
template <int nMin, int nMax, int nWidth>
class CPosShort : public CPosNumeric<CPosShort<nMin, nMax, nWidth>, short, nMin, nMax,
                                     brivane::numeric::WholeForm<nWidth>> {
  static_assert(-32768 <= nMin && nMax <= 32767, "the bounds must lie in the 16-bit range");

 public:
  using CPosNumeric<CPosShort, short, nMin, nMax, brivane::numeric::WholeForm<nWidth>>::CPosNumeric;
  static const char* TypeName() { return "short"; }
  static const char* ClassName() { return "CPosShort"; }
  static bool Read(const char* text, int& number) {
    number = brivane::numeric::ReadLong32(text);
    return true;
  }
};

// An unsigned 32-bit whole number in nMin..nMax, written with at least nWidth
// characters. Reads its text as strtoul (32-bit long, base 10) does, so "-1"
// reads as 4294967295. Type name "DWORD".
template <DWORD nMin, DWORD nMax, int nWidth>
class CPosDword : public CPosNumeric<CPosDword<nMin, nMax, nWidth>, DWORD, nMin, nMax,
                                     brivane::numeric::WholeForm<nWidth>> {
 public:
  using CPosNumeric<CPosDword, DWORD, nMin, nMax, brivane::numeric::WholeForm<nWidth>>::CPosNumeric;
  static bool Read(const char* text, DWORD& number) {
    return (number = brivane::numeric::ReadULong32(text)), true;
  }
  static const char* ClassName() { return "CPosDword"; }
  static const char* TypeName() { return "DWORD"; }
};

// An unsigned 64-bit whole number in nMin..nMax, written with at least nWidth
// characters. Its text must consist of decimal digits only and fit in 64
// bits. Type name "ULONGLONG".
template <ULONGLONG nMin, ULONGLONG nMax, int nWidth>
class CPosULongLong : public CPosNumeric<CPosULongLong<nMin, nMax, nWidth>, ULONGLONG, nMin, nMax,
                                         brivane::numeric::WholeForm<nWidth>> {
 public:
  using CPosNumeric<CPosULongLong, ULONGLONG, nMin, nMax,
                    brivane::numeric::WholeForm<nWidth>>::CPosNumeric;
  static const char* ClassName() { return "CPosULongLong"; }
  static bool Read(const char* text, ULONGLONG& number) {
    return brivane::numeric::ReadDigitsOnly(text, number);
  }
  static const char* TypeName() { return "ULONGLONG"; }
};

// A fixed-point decimal with nPlaces decimals, held as the signed 32-bit
// integer value times 10^nPlaces; nMin and nMax bound that scaled integer.
// The text has nIntWidth positions before the '.' (-1: as many as needed),
// unused ones filled with blanks (nPadZero 0) or '0' (nonzero). Reads the
// whole number as atoi does, then nPlaces fraction characters after the first
// '.' (missing ones count as 0, later ones are cut off), subtracted when the
// text holds a '-'; a fraction character used that is not a digit, or a
// result beyond 32 bits, is refused. Type name "DecimalData".
template <int nMin, int nMax, int nIntWidth, int nPlaces, int nPadZero>
class CPosDecimal
    : public CPosNumeric<CPosDecimal<nMin, nMax, nIntWidth, nPlaces, nPadZero>, int, nMin, nMax,
                         brivane::numeric::DecimalForm<nIntWidth, nPlaces, nPadZero>> {
  static_assert(nIntWidth == -1 || nIntWidth >= 1, "integer width is -1 or positive");
  static_assert(0 <= nPlaces && nPlaces <= 9, "places must be 0 to 9");

 public:
  using CPosNumeric<CPosDecimal, int, nMin, nMax,
                    brivane::numeric::DecimalForm<nIntWidth, nPlaces, nPadZero>>::CPosNumeric;
  static const char* TypeName() { return "DecimalData"; }
  static bool Read(const char* text, int& scaled) {
    return brivane::numeric::ReadScaledDecimal(text, nPlaces, scaled);
  }
  static const char* ClassName() { return "CPosDecimal"; }
};

#endif  // BRIVANE_POSNUMERIC_H
