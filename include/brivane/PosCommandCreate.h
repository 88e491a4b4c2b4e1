// SPDX-License-Identifier: MIT
// The factory: commands from protocol text or from a class type, and their
// release. Each function may run on several threads at once; it keeps no
// state between calls.
#ifndef BRIVANE_POSCOMMANDCREATE_H
#define BRIVANE_POSCOMMANDCREATE_H

#include <brivane/ClassType.h>
#include <brivane/Export.h>
#include <brivane/PosCommandBase.h>

#include <memory>

// Finds the next complete command in the NUL-terminated `text` from byte
// `offset` on (0 <= offset <= strlen(text)), creates it and fills it. On
// success `offset` moves to the byte after the closing tag; on failure the
// result is NULL and `offset` is unchanged. The caller owns the command and
// gives it back with PosCommandDelete. Does not throw except std::bad_alloc.
BRIVANE_API CPosCommandBase* PosCommandCreate(const char* text, int& offset);

// A new empty command of class `type`, or NULL for an unknown type or when
// the shared heap is exhausted. Logs nothing.
BRIVANE_API CPosCommandBase* PosCommandCreate(tagClassType type);

// Destroys a command made by PosCommandCreate or a GetCreateCommand and gives
// its memory back. NULL is ignored.
BRIVANE_API void PosCommandDelete(CPosCommandBase* command);

// Gives a command back with PosCommandDelete: the deleter of CPosCommandPtr.
struct CPosCommandDeleter {
  void operator()(CPosCommandBase* command) const { PosCommandDelete(command); }
};

// A command owned by its holder and given back with PosCommandDelete when the
// holder goes, e.g. CPosCommandPtr<>(PosCommandCreate(text, offset)).
template <class T = CPosCommandBase>
using CPosCommandPtr = std::unique_ptr<T, CPosCommandDeleter>;

#endif  // BRIVANE_POSCOMMANDCREATE_H
