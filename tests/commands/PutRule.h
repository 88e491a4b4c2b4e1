// SPDX-License-Identifier: MIT
// The putters' rule, for the tests and the value-conversion fuzz target: a
// value that a host can build and put is either refused, with the command
// unchanged and the exception the getter would raise for its text, or
// written as a text that the field's getter on the other side reads back as
// an equal value. Every check returns "" when the rule holds, else what
// broke it, so that gtest and the fuzzer can both report it.
#ifndef BRIVANE_TESTS_COMMANDS_PUTRULE_H
#define BRIVANE_TESTS_COMMANDS_PUTRULE_H

#include <brivane/Brivane.h>

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

namespace brivane_rule {

template <class T, class = void>
struct IsNumeric : std::false_type {};
template <class T>
struct IsNumeric<T, std::void_t<typename T::ValueType>> : std::true_type {};
template <class T, class = void>
struct IsEnum : std::false_type {};
template <class T>
struct IsEnum<T, std::void_t<typename T::EnumType>> : std::true_type {};
template <class T>
using IsClock = std::is_base_of<CPosClockData<T>, T>;

// One field's putter as a host calls it: put(command, index, v) with a T or,
// for a numeric field, any integer (its value type, long long or
// ULONGLONG); plain fields ignore the index. Held in std::function so that
// the checks are made once per value type, not once per field.
template <class T>
struct Putter {
  template <class F>
  explicit Putter(F put) : typed(put) {
    if constexpr (IsNumeric<T>::value) {
      number = put;
      wide = put;
      unsignedWide = put;
    }
  }
  template <class A>
  void operator()(CPosCommandBase& c, int i, const A& a) const {
    if constexpr (std::is_same<A, T>::value) {
      typed(c, i, a);
    } else if constexpr (std::is_same<A, typename T::ValueType>::value) {
      number(c, i, a);
    } else if constexpr (std::is_signed<A>::value) {
      wide(c, i, a);
    } else {
      unsignedWide(c, i, a);
    }
  }
  std::function<void(CPosCommandBase&, int, const T&)> typed;
  std::function<void(CPosCommandBase&, int, brivane::NumberOf<T>)> number;
  std::function<void(CPosCommandBase&, int, long long)> wide;
  std::function<void(CPosCommandBase&, int, ULONGLONG)> unsignedWide;
};
template <class T>
using Getter = std::function<T(CPosCommandBase&, int)>;

// One field's typed accessors: the field, its putter and its getter.
#define BRIVANE_RULE_PLAIN(Class, Name, Key, Type)                                              \
  visit(*field++, Putter<BRIVANE_FIELD_TYPE(Type)>([](CPosCommandBase& c, int, const auto& v) { \
    static_cast<Class&>(c).Put##Name(v);                                                        \
  }),                                                                                           \
        Getter<BRIVANE_FIELD_TYPE(Type)>(                                                       \
            [](CPosCommandBase& c, int) { return static_cast<Class&>(c).Get##Name(); }));
#define BRIVANE_RULE_INDEXED(Class, Name, Key, Type)                                              \
  visit(*field++, Putter<BRIVANE_FIELD_TYPE(Type)>([](CPosCommandBase& c, int i, const auto& v) { \
    static_cast<Class&>(c).Put##Name(i, v);                                                       \
  }),                                                                                             \
        Getter<BRIVANE_FIELD_TYPE(Type)>(                                                         \
            [](CPosCommandBase& c, int i) { return static_cast<Class&>(c).Get##Name(i); }));
#define BRIVANE_RULE_CLASS(Class, ct, tag)                                  \
  case ct: {                                                                \
    BRIVANE_FIELDS_##Class(BRIVANE_RULE_PLAIN, BRIVANE_RULE_INDEXED, Class) \
  } break;

// Calls visit(field, Putter<T>, Getter<T>) for every field of class `type`,
// in the schema's order (both come from the same field lists).
template <class Visitor>
void VisitFields(tagClassType type, Visitor&& visit) {
  const CPosFieldInfo* field = PosCommandGetSchema(type)->pFields;
  switch (type) { BRIVANE_COMMAND_CLASSES(BRIVANE_RULE_CLASS) }
}

#undef BRIVANE_RULE_PLAIN
#undef BRIVANE_RULE_INDEXED
#undef BRIVANE_RULE_CLASS

// Where a put is checked: one item of one field of one class.
struct Probe {
  tagClassType type;
  const CPosFieldInfo* field;
  int index;
  std::string Key() const { return std::string(field->GetKey(index)); }
};

// A text as the other side's store keeps it: trimmed of 0x01-0x10 and space.
inline std::string Wire(const std::string& text) {
  auto kept = [](char c) { return !((c >= 0x01 && c <= 0x10) || c == ' '); };
  size_t begin = 0, end = text.size();
  while (begin < end && !kept(text[begin])) ++begin;
  while (end > begin && !kept(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The command's text as SaveMem writes it, without the NUL.
inline std::string TextOf(CPosCommandBase& command) {
  std::string text(static_cast<size_t>(command.SaveMem(nullptr, 0)), '\0');
  command.SaveMem(&text[0], static_cast<unsigned>(text.size()));
  text.pop_back();
  return text;
}

// A command of the probe's class read from text holding `value` under the
// probe's key.
inline CPosCommandPtr<> Holding(const Probe& p, const std::string& value) {
  const std::string tag = PosCommandGetSchema(p.type)->pszTag;
  const std::string text = tag + "#" + p.Key() + "=" + value + "#" + tag + "\r\n";
  int offset = 0;
  return CPosCommandPtr<>(PosCommandCreate(text.c_str(), offset));
}

inline std::string Fields(const CTypeChangeException& e) {
  return "CTypeChangeException(" + std::string(e.m_strData) + ", " + e.m_strType.c_str() + ", " +
         e.m_strKey.c_str() + ", " + e.m_strMin.c_str() + ", " + e.m_strMax.c_str() + ")";
}
inline std::string Fields(const CTagFindException& e) {
  return "CTagFindException(" + std::string(e.m_strClass) + ", " + e.m_strTag.c_str() + ", " +
         e.m_strKey.c_str() + ", " + e.m_strData.c_str() + ")";
}

// The key a getter gives each exception: the field name for a type failure,
// the item's key for an enumeration's.
inline std::string GetterKey(const Probe& p, const CTypeChangeException&) {
  return p.field->pszKey;
}
inline std::string GetterKey(const Probe& p, const CTagFindException&) { return p.Key(); }

// A refusal `e` of a put of a T: a text that would break the framing, or the
// exception that the getter raises for e's text; where the getter reads that
// text without complaint (it would read another value), the type's own
// refusal with the getter's key.
template <class T, class E, class Get>
std::string CheckRefusal(const Probe& p, const E& e, Get get) {
  if constexpr (std::is_same<E, CTypeChangeException>::value) {
    const std::string data = e.m_strData.c_str(), tag = PosCommandGetSchema(p.type)->pszTag;
    if (e.m_strType == "CString")
      return e.m_strKey == p.Key().c_str() &&
                     (data.find('#') != std::string::npos || data.find(tag) != std::string::npos)
                 ? ""
                 : "framing refusal of a text that frames well: " + Fields(e);
  }
  typedef decltype(T::Rejection(CString())) Own;
  if constexpr (!std::is_same<E, Own>::value) {
    return "refused with another kind of exception: " + Fields(e);
  } else {
    Own expected = T::Rejection(e.m_strData);
    expected.m_strKey = GetterKey(p, e).c_str();
    const CPosCommandPtr<> holder = Holding(p, e.m_strData.c_str());
    if (!holder) return "no command holds the refused text " + Fields(e);
    try {
      get(*holder, p.index);
    } catch (const E& raised) {
      expected = raised;
    } catch (...) {
      return "the getter raises another exception than the refusal " + Fields(e);
    }
    return Fields(e) == Fields(expected)
               ? ""
               : "refused with " + Fields(e) + ", not " + Fields(expected);
  }
}

// Equal as the text carries them: the same emptiness and text form (the
// putter's as the other side's store trims it) and, for an enumeration, the
// same enumerator.
template <class T>
bool SameValue(const T& put, const T& back) {
  if (put.IsEmpty() || back.IsEmpty()) return put.IsEmpty() == back.IsEmpty();
  if (Wire(CString(put).c_str()) != CString(back).c_str()) return false;
  if constexpr (IsEnum<T>::value) return put.m_Value == back.m_Value;
  return true;
}

// Puts `arg` (a T, or a number that a T is built from) into a command that
// holds "prior" under the probe's key, and checks the rule.
template <class T, class Arg, class Put, class Get>
std::string CheckPut(const Probe& p, const Arg& arg, Put put, Get get) {
  const CPosCommandPtr<> command = Holding(p, "prior");
  const std::string before = TextOf(*command);
  std::string refusal;
  try {
    put(*command, p.index, arg);
  } catch (const CTypeChangeException& e) {
    refusal = "-" + CheckRefusal<T>(p, e, get);
  } catch (const CTagFindException& e) {
    refusal = "-" + CheckRefusal<T>(p, e, get);
  }
  if (!refusal.empty())
    return TextOf(*command) == before ? refusal.substr(1) : "a refused put changed the command";
  T expected;
  try {
    expected = T(arg);
  } catch (const CTypeChangeException& e) {
    return "put a number that its type refuses: " + Fields(e);
  }
  const std::string text = TextOf(*command);
  int offset = 0;
  const CPosCommandPtr<> read(PosCommandCreate(text.c_str(), offset));
  if (!read) return "what the putter wrote does not parse: " + text;
  try {
    return SameValue(expected, T(get(*read, p.index))) ? "" : "read back as another value: " + text;
  } catch (const CTypeChangeException& e) {
    return "the getter rejects what the putter wrote: " + Fields(e);
  } catch (const CTagFindException& e) {
    return "the getter rejects what the putter wrote: " + Fields(e);
  }
}

// A number n for a numeric field: through the value-type overload (n cast
// to the value type), through the overload for any integer, as a value built
// from n (refused at construction with no key and the fields of the
// putter's refusal of n, or put), and as a value whose m_Value is set to n
// behind the constructor's back.
template <class T, class N, class Put, class Get>
std::string CheckNumber(const Probe& p, N n, Put put, Get get) {
  typedef typename T::ValueType V;
  const V v = static_cast<V>(n);
  std::string broken = CheckPut<T>(p, v, put, get);
  if (!broken.empty()) return "value-type number " + broken;
  broken = CheckPut<T>(p, n, put, get);
  if (!broken.empty()) return "number " + broken;
  T built;
  try {
    built = T(n);
  } catch (const CTypeChangeException& e) {
    const CPosCommandPtr<> command = Holding(p, "prior");
    try {
      put(*command, p.index, n);
    } catch (const CTypeChangeException& named) {
      CTypeChangeException unnamed = named;
      unnamed.m_strKey.Empty();
      if (e.m_strKey.IsEmpty() && Fields(unnamed) == Fields(e)) return "";
    }
    return "construction refused with " + Fields(e) + ", the putter otherwise";
  }
  broken = CheckPut<T>(p, built, put, get);
  if (!broken.empty()) return "built " + broken;
  T forced;
  forced.m_Value = v;
  forced.m_bEmpty = 0;
  broken = CheckPut<T>(p, forced, put, get);
  return broken.empty() ? "" : "forced " + broken;
}

// An enumeration value built from a number, with `save` as its save data.
template <class T, class Put, class Get>
std::string CheckEnum(const Probe& p, int n, const char* save, Put put, Get get) {
  T value(static_cast<typename T::EnumType>(n));
  value.SetSaveData(save);
  return CheckPut<T>(p, value, put, get);
}

}  // namespace brivane_rule

#endif  // BRIVANE_TESTS_COMMANDS_PUTRULE_H
