// SPDX-License-Identifier: MIT
// Every field of every command class reached through its own typed getter
// and putter, as a host program calls them, listed in the schema's order.
#ifndef BRIVANE_BENCH_TYPEDFIELDS_H
#define BRIVANE_BENCH_TYPEDFIELDS_H

#include <brivane/Brivane.h>

#include <functional>
#include <vector>

namespace brivane_bench {

// Stores one value, fixed when the putter was made, into a command.
typedef std::function<void(CPosCommandBase&)> Putter;

struct TypedField {
  const char* name;  // the schema's field name
  // Calls the typed getter (item `index` of an indexed field) and keeps the
  // value from being optimised away.
  void (*read)(CPosCommandBase& command, int index);
  // Reads the field now and returns a putter that stores that typed value.
  Putter (*capture)(CPosCommandBase& command, int index);
};

// The fields of class `type`, in the order of PosCommandGetSchema(type).
const TypedField* TypedFieldsOf(tagClassType type);

// A present field of one command: how to read it and how to write it again.
struct FieldUse {
  void (*read)(CPosCommandBase& command, int index);
  int index;
  Putter put;
};

// The fields that `command` holds a key for, in store order. Keys that name
// no field of the class are counted in `unknown`.
std::vector<FieldUse> FieldsHeldBy(CPosCommandBase& command, int& unknown);

}  // namespace brivane_bench

#endif  // BRIVANE_BENCH_TYPEDFIELDS_H
