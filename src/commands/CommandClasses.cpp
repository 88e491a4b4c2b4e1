// SPDX-License-Identifier: MIT
// The members that every command class has, generated from the class table.
#include <brivane/Commands.h>

#include "runtime/SharedHeap.h"

// Each class's static and virtual tag and type accessors return the same ct and tag. Its objects
// are allocated from and freed to g_SharedHeap; because this operator new is noexcept, a NULL from
// Alloc makes new Class yield NULL without constructing anything.
#define BRIVANE_DEFINE_COMMAND(Class, ct, tag)                                              \
  Class::Class() = default;                                                                 \
  Class::~Class() = default;                                                                \
  const char* Class::GetTagKeyS() { return tag; }                                           \
  tagClassType Class::GetClassTypeS() { return ct; }                                        \
  CPosCommandBase* Class::GetCreateCommand() { return new Class; }                          \
  tagClassType Class::GetClassType() { return ct; }                                         \
  const char* Class::GetTagKey() { return tag; }                                            \
  void* Class::operator new(std::size_t size) noexcept { return g_SharedHeap.Alloc(size); } \
  void Class::operator delete(void* block) noexcept { g_SharedHeap.Free(block); }

// Expands the class table once with this definer, so any class listed there gets these members
// with no further code.
BRIVANE_COMMAND_CLASSES(BRIVANE_DEFINE_COMMAND)
