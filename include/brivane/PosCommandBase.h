// SPDX-License-Identifier: MIT
// CPosCommandBase: the abstract base of the 28 command classes.
//
// A command keeps every parameter as text in its CParamStringArray and owns a
// private heap for scratch buffers. It reads a parameter body (LoadMem, used
// by the factory) and writes itself as protocol text (SaveMem, SaveFile).
// A command is used by one thread at a time; different commands may be used
// on different threads at once.
#ifndef BRIVANE_POSCOMMANDBASE_H
#define BRIVANE_POSCOMMANDBASE_H

#include <brivane/CString.h>
#include <brivane/ClassType.h>
#include <brivane/Export.h>
#include <brivane/ParamStringArray.h>
#include <brivane/PrivateHeap.h>

namespace brivane {
struct FactoryAccess;  // the factory's way to LoadMem, inside the library
}  // namespace brivane

class BRIVANE_API CPosCommandBase {
 public:
  // The class's place in the registry.
  virtual tagClassType GetClassType() = 0;
  // The class's tag text with its brackets, e.g. "[QuitProcess]"; static.
  virtual const char* GetTagKey() = 0;

  // Writes the command's text into `buffer` as far as it fits in `size`
  // bytes (whole pieces only, NUL-terminated) and logs one entry. Returns the
  // byte count of the whole text plus its NUL whatever was written; with a
  // NULL buffer it writes and logs nothing. Never fails.
  int SaveMem(char* buffer, unsigned int size);
  // Writes the text and a NUL into a new file at `path`, replacing any file
  // there. Returns the bytes written, -1 when the file cannot be created, 0
  // when no buffer could be had (the file is left empty).
  int SaveFile(const char* path);

  // Read-only view of the parameters, for tools that list them.
  const CParamStringArray& GetParams() const { return m_params; }

  // A command is never copied: it owns its store and its private heap.
  CPosCommandBase(const CPosCommandBase&) = delete;
  CPosCommandBase& operator=(const CPosCommandBase&) = delete;

 protected:
  CPosCommandBase();
  virtual ~CPosCommandBase();

  // Reads `length` bytes of a parameter body into the store; earlier pairs
  // stay and keys found again take the new value. Returns 1, or 0 (store
  // unchanged) when the private heap cannot give the scratch copy.
  int LoadMem(const char* body, int length);

  // A copy of a multibyte text; NULL gives "".
  CString ToString(const char* text);
  // UTF-16 text converted to code page 932; NULL or failure gives "".
  CString ToString(const unsigned short* text);

  CParamStringArray m_params;
  CPrivateHeap m_heap;

 private:
  BRIVANE_LOCAL unsigned long long TextLength(size_t tagLength) const;
  BRIVANE_LOCAL void WriteWhole(char* buffer, const char* tag, size_t tagLength) const;
  BRIVANE_LOCAL void WritePrefix(char* buffer, unsigned int size, const char* tag,
                                 size_t tagLength) const;

  friend struct brivane::FactoryAccess;
  friend BRIVANE_API CPosCommandBase* PosCommandCreate(const char* text, int& offset);
  friend BRIVANE_API void PosCommandDelete(CPosCommandBase* command);
};

// Declared after the class: a DLL import declared before its friend
// declaration would lose its import attribute there.
BRIVANE_API CPosCommandBase* PosCommandCreate(const char* text, int& offset);

#endif  // BRIVANE_POSCOMMANDBASE_H
