// BRIVANE_DECLARE_COMMAND: the one pattern of the 28 command classes.
//
// A class is declared from its field list, a macro FIELDS(PLAIN, INDEXED, C)
// that names each field once, with its value type in parentheses:
//   PLAIN(C, Name, "WireKey", (ValueType))    GetName(), PutName(value)
//   INDEXED(C, Name, "WireKey", (ValueType))  GetName(int), PutName(int, value),
//                                             GetMaxNumName()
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
//   the key is there (first spelling and position kept), else appended. A
//   text that holds "#" or the command's own tag would break the command's
//   framing: it is refused with CTypeChangeException (type "CString", the
//   key) and the command is left unchanged.
// - GetMaxNumName() is the highest index stored for the field, 0 if none.
#ifndef BRIVANE_POSCOMMANDCLASS_H
#define BRIVANE_POSCOMMANDCLASS_H

#include <brivane/ClassType.h>
#include <brivane/Export.h>
#include <brivane/PosCommandBase.h>
#include <brivane/PosDateTime.h>
#include <brivane/PosEnumTypes.h>
#include <brivane/PosNumeric.h>

#include <cstddef>

namespace brivane {
// Unwrap<void(T)>::type is T: lets a field list carry a template type with
// commas as one macro argument, "(CPosShort<1, 999, 0>)".
template <class T>
struct Unwrap;
template <class T>
struct Unwrap<void(T)> {
  typedef T type;
};
}  // namespace brivane

#define BRIVANE_FIELD_TYPE(Type) ::brivane::Unwrap<void Type>::type

#define BRIVANE_DECLARE_PLAIN_FIELD(Class, Name, Key, Type) \
  BRIVANE_FIELD_TYPE(Type) Get##Name();                     \
  void Put##Name(const BRIVANE_FIELD_TYPE(Type) & value);

#define BRIVANE_DECLARE_INDEXED_FIELD(Class, Name, Key, Type)        \
  BRIVANE_FIELD_TYPE(Type) Get##Name(int index);                     \
  void Put##Name(int index, const BRIVANE_FIELD_TYPE(Type) & value); \
  int GetMaxNum##Name();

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
