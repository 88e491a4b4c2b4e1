// SPDX-License-Identifier: MIT
#include "TypedFields.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace brivane_bench {
namespace {

// For a field with a single value: read ignores the index, and capture reads the current value and
// returns a putter that stores that value into another command of the same class.
#define BENCH_PLAIN_FIELD(Class, Name, Key, Type)                                     \
  {#Name,                                                                             \
   [](CPosCommandBase& c, int) {                                                      \
     auto value = static_cast<Class&>(c).Get##Name();                                 \
     benchmark::DoNotOptimize(value);                                                 \
   },                                                                                 \
   [](CPosCommandBase& c, int) -> Putter {                                            \
     auto value = static_cast<Class&>(c).Get##Name();                                 \
     return [value](CPosCommandBase& d) { static_cast<Class&>(d).Put##Name(value); }; \
   }},

// For an indexed field the item index goes to the getter and is captured with the value, so the
// putter writes the same item back at the same index.
#define BENCH_INDEXED_FIELD(Class, Name, Key, Type)                                         \
  {#Name,                                                                                   \
   [](CPosCommandBase& c, int i) {                                                          \
     auto value = static_cast<Class&>(c).Get##Name(i);                                      \
     benchmark::DoNotOptimize(value);                                                       \
   },                                                                                       \
   [](CPosCommandBase& c, int i) -> Putter {                                                \
     auto value = static_cast<Class&>(c).Get##Name(i);                                      \
     return [value, i](CPosCommandBase& d) { static_cast<Class&>(d).Put##Name(i, value); }; \
   }},

// One array per command class, its entries in the order the class's field list macro gives them;
// TypedFieldsOf checks that order against the schema.
#define BENCH_CLASS_FIELDS(Class, ct, tag) \
  const TypedField k##Class[] = {          \
      BRIVANE_FIELDS_##Class(BENCH_PLAIN_FIELD, BENCH_INDEXED_FIELD, Class)};
BRIVANE_COMMAND_CLASSES(BENCH_CLASS_FIELDS)

#define BENCH_CLASS_ENTRY(Class, ct, tag) k##Class,
const TypedField* const kClasses[] = {BRIVANE_COMMAND_CLASSES(BENCH_CLASS_ENTRY)};

}  // namespace

const TypedField* TypedFieldsOf(tagClassType type) {
  const TypedField* fields = kClasses[type];
  // The two lists come from the same declaration; check that they line up.
  const CPosCommandSchema* schema = PosCommandGetSchema(type);
  // Names are compared up to the schema's field count; the first mismatch aborts the program,
  // before any read or putter could call a getter for the wrong field.
  for (int f = 0; f < schema->nFieldCount; ++f)
    if (std::strcmp(fields[f].name, schema->pFields[f].pszName) != 0) {
      std::fprintf(stderr, "field lists differ in %s at %s\n", schema->pszClass, fields[f].name);
      std::abort();
    }
  return fields;
}

std::vector<FieldUse> FieldsHeldBy(CPosCommandBase& command, int& unknown) {
  const tagClassType type = command.GetClassType();
  const CPosCommandSchema* schema = PosCommandGetSchema(type);
  const TypedField* fields = TypedFieldsOf(type);
  std::vector<FieldUse> uses;
  // Reset here, so the count covers only this command's keys.
  unknown = 0;
  const CParamStringArray& params = command.GetParams();
  for (int i = 0; i < params.GetSize(); ++i) {
    int index = 0;
    // FindField maps the stored key to its schema entry and sets index to the item of an indexed
    // field.
    const CPosFieldInfo* field = schema->FindField(params.PairAt(i).m_strKey, index);
    if (!field) {
      // A key with no field is skipped, so uses can be shorter than the params; Build skips its
      // benchmark when any were counted.
      ++unknown;
      continue;
    }
    // The pointer difference is the field's position in the schema's array, which is also its
    // position in the typed list, since TypedFieldsOf matched the names.
    const TypedField& typed = fields[field - schema->pFields];
    // capture runs now, so each putter holds the value the command had at this call; Build replays
    // those values into fresh commands.
    uses.push_back(FieldUse{typed.read, index, typed.capture(command, index)});
  }
  return uses;
}

}  // namespace brivane_bench
