// BRIVANE_DECLARE_COMMAND: the one pattern of the 28 command classes.
//
// A class is declared from its field list, a macro FIELDS(PLAIN, INDEXED)
// that names each field once:
//   PLAIN(Name, "WireKey", ValueType)    GetName(), PutName(value)
//   INDEXED(Name, "WireKey", ValueType)  GetName(int), PutName(int, value),
//                                        GetMaxNumName()
// Every class also has the registry statics (GetTagKeyS, GetClassTypeS,
// GetCreateCommand), the matching virtuals, a public constructor that stores
// no key, and private operator new/delete on the shared heap, so a command on
// the heap is released only by PosCommandDelete.
#ifndef BRIVANE_POSCOMMANDCLASS_H
#define BRIVANE_POSCOMMANDCLASS_H

#include <brivane/ClassType.h>
#include <brivane/Export.h>
#include <brivane/PosCommandBase.h>

#include <cstddef>

#define BRIVANE_DECLARE_PLAIN_FIELD(Name, Key, Type) \
  Type Get##Name();                                  \
  void Put##Name(const Type& value);

#define BRIVANE_DECLARE_INDEXED_FIELD(Name, Key, Type) \
  Type Get##Name(int index);                           \
  void Put##Name(int index, const Type& value);        \
  int GetMaxNum##Name();

#define BRIVANE_DECLARE_COMMAND(Class, FIELDS)                                  \
  class BRIVANE_API Class : public CPosCommandBase {                            \
   public:                                                                     \
    Class();                                                                   \
    virtual ~Class();                                                          \
    /* The tag text with its brackets. */                                      \
    static const char* GetTagKeyS();                                           \
    /* The class's place in the registry. */                                   \
    static tagClassType GetClassTypeS();                                       \
    /* A new empty command from the shared heap, or NULL when it is full. */   \
    static CPosCommandBase* GetCreateCommand();                                \
    tagClassType GetClassType() override;                                      \
    const char* GetTagKey() override;                                          \
    FIELDS(BRIVANE_DECLARE_PLAIN_FIELD, BRIVANE_DECLARE_INDEXED_FIELD)         \
                                                                               \
   private:                                                                    \
    static void* operator new(std::size_t size) noexcept;                      \
    static void operator delete(void* block) noexcept;                         \
  };

#endif  // BRIVANE_POSCOMMANDCLASS_H
