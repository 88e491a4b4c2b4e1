// SPDX-License-Identifier: MIT
// BRIVANE_DECLARE_COMMAND: the one pattern of the 28 command classes.
//
// A class is declared from its field list, a macro FIELDS(PLAIN, INDEXED, C)
// that names each field once, with its value type in parentheses:
//   PLAIN(C, Name, "WireKey", (ValueType))    GetName(), PutName(value)
//   INDEXED(C, Name, "WireKey", (ValueType))  GetName(int), PutName(int, value),
//                                             GetMaxNumName(), GetIndexesName()
// (numeric fields also take PutName(number) and PutName(int, number)).
// The same list gives the accessors' definitions and the field schema
// (FieldSchema.h). Every class also has the registry statics (GetTagKeyS,
// GetClassTypeS, GetCreateCommand), the matching virtuals, a public
// constructor that stores no key, and private operator new/delete on the
// shared heap, so a command on the heap is released only by PosCommandDelete.
//
// Accessor contracts:
// - GetName() reads the text under the field's key and converts it anew. A
//   missing key throws CPosFindException (the key); a text the type rejects
//   throws CTypeChangeException or CTagFindException carrying the key (for
//   an indexed item: CTagFindException the key with its index,
//   CTypeChangeException the field name). Never changes the command.
// - PutName(value) stores the value's text form under the key, in place if
//   the key is there (first spelling and position kept), else appended. It
//   never sends what the getter on the other side would reject or read as
//   another value: the text is read back by the field's own conversion, as
//   the other side's store trims it, and a value it does not give back equal
//   is refused with the getter's exception and keys: CTypeChangeException
//   (type name, range texts) for a number out of range or a date or time
//   outside the texts the getter accepts, CTagFindException (class,
//   enumeration type, text) for an enumeration value outside its table, an
//   empty one, or a catch-all text that names a table entry. A text that
//   holds "#" or the command's own tag would break the command's framing: it
//   is refused with CTypeChangeException (type "CString", the key). A refused
//   put leaves the command unchanged.
// - PutName(number), numeric fields only: the same with a number of the
//   field's value type (short, DWORD, ULONGLONG, or a decimal's scaled int),
//   or of any other integer type, checked before it is narrowed; a literal 0
//   means the number. A number out of range is refused with
//   CTypeChangeException (type name, range texts, and the field's name as
//   key, as the getter gives it); m_strData is the text the number would be
//   written as, or its decimal digits when the value type cannot hold it.
// - GetMaxNumName() is the highest index stored for the field, 0 if none.
//   It is the peer's number, not a bound to trust: the indexes below it need
//   not be there (each missing one throws CPosFindException), and one key
//   "Name2147483647" makes a loop from 1 to it run 2^31 times. Walk
//   GetIndexesName() instead.
// - GetIndexesName() gives the indexes of the field's items in the store,
//   ascending, each once; every one of them reads with GetName(index)
//   without CPosFindException. An item is a key equal, without regard to
//   case, to the field's key followed by the index as "%d" writes it, the key
//   PutName(index, ...) stores: "Name-1" is item -1 and "Name0" item 0, while
//   "Name01", "Name+1" and the keys of another field that begins with this
//   one's key ("MediaCount1" beside "Media") are not items. Costs one pass
//   over the pairs and a sort of what it finds, however large the indexes.
//   Throws std::bad_alloc only.
#ifndef BRIVANE_POSCOMMANDCLASS_H
#define BRIVANE_POSCOMMANDCLASS_H

#include <brivane/ClassType.h>
#include <brivane/Export.h>
#include <brivane/PosCommandBase.h>
#include <brivane/PosDateTime.h>
#include <brivane/PosEnumTypes.h>
#include <brivane/PosNumeric.h>

#include <cstddef>
#include <type_traits>
#include <vector>

namespace brivane {
// Unwrap<void(T)>::type is T: lets a field list carry a template type with
// commas as one macro argument, "(CPosShort<1, 999, 0>)".
template <class T>
struct Unwrap;
template <class T>
struct Unwrap<void(T)> {
  typedef T type;
};

// The parameter of a field's number overload: the value type of a numeric
// field (its ValueType); for any other field NoNumber, which no argument
// converts to, so that the overload never takes part in a call.
template <class T>
class NoNumber {
  struct Unreachable {};
  explicit NoNumber(Unreachable) {}
};
template <class T, class = void>
struct NumberOfField {
  typedef NoNumber<T> type;
};
template <class T>
struct NumberOfField<T, typename std::conditional<true, void, typename T::ValueType>::type> {
  typedef typename T::ValueType type;
};
template <class T>
using NumberOf = typename NumberOfField<T>::type;

// Enables a numeric field's putter for an integer N other than its value
// type, so that no argument is narrowed to the value type unseen.
template <class T, class N>
using IfOtherNumber =
    typename std::enable_if<std::is_integral<N>::value && !std::is_same<N, NumberOf<T>>::value &&
                                !std::is_same<NumberOf<T>, NoNumber<T>>::value,
                            int>::type;

// A T built from `number`; a number out of T's range is refused with T's
// CTypeChangeException carrying `key`.
template <class T, class N>
T Numbered(N number, const char* key) {
  try {
    return T(number);
  } catch (CTypeChangeException& e) {
    e.m_strKey = key;
    throw;
  }
}
}  // namespace brivane

#define BRIVANE_FIELD_TYPE(Type) ::brivane::Unwrap<void Type>::type

#define BRIVANE_DECLARE_PLAIN_FIELD(Class, Name, Key, Type)                     \
  BRIVANE_FIELD_TYPE(Type) Get##Name();                                         \
  void Put##Name(const BRIVANE_FIELD_TYPE(Type) & value);                       \
  void Put##Name(::brivane::NumberOf<BRIVANE_FIELD_TYPE(Type)> number);         \
  template <class N, ::brivane::IfOtherNumber<BRIVANE_FIELD_TYPE(Type), N> = 0> \
  void Put##Name(N number) {                                                    \
    Put##Name(::brivane::Numbered<BRIVANE_FIELD_TYPE(Type)>(number, Key));      \
  }

#define BRIVANE_DECLARE_INDEXED_FIELD(Class, Name, Key, Type)                      \
  BRIVANE_FIELD_TYPE(Type) Get##Name(int index);                                   \
  void Put##Name(int index, const BRIVANE_FIELD_TYPE(Type) & value);               \
  void Put##Name(int index, ::brivane::NumberOf<BRIVANE_FIELD_TYPE(Type)> number); \
  template <class N, ::brivane::IfOtherNumber<BRIVANE_FIELD_TYPE(Type), N> = 0>    \
  void Put##Name(int index, N number) {                                            \
    Put##Name(index, ::brivane::Numbered<BRIVANE_FIELD_TYPE(Type)>(number, Key));  \
  }                                                                                \
  int GetMaxNum##Name();                                                           \
  std::vector<int> GetIndexes##Name();

#define BRIVANE_DECLARE_COMMAND(Class, FIELDS)                                \
  class BRIVANE_API Class : public CPosCommandBase {                          \
   public:                                                                    \
    Class();                                                                  \
    virtual ~Class();                                                         \
    /* The tag text with its brackets. */                                     \
    static const char* GetTagKeyS();                                          \
    /* The class's place in the registry. */                                  \
    static tagClassType GetClassTypeS();                                      \
    /* A new empty command from the shared heap, or NULL when it is full. */  \
    static CPosCommandBase* GetCreateCommand();                               \
    tagClassType GetClassType() override;                                     \
    const char* GetTagKey() override;                                         \
    FIELDS(BRIVANE_DECLARE_PLAIN_FIELD, BRIVANE_DECLARE_INDEXED_FIELD, Class) \
                                                                              \
   private:                                                                   \
    static void* operator new(std::size_t size) noexcept;                     \
    static void operator delete(void* block) noexcept;                        \
  };

#endif  // BRIVANE_POSCOMMANDCLASS_H
