// SPDX-License-Identifier: MIT
// The C interface's fields, through the field schema's typed getters and
// putters.
#include <brivane/FieldSchema.h>
#include <brivane/PosNumeric.h>
#include <brivane/brivane_c.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "capi/Errors.h"
#include "capi/Handles.h"
#include "text/Cp932.h"

namespace brivane {
namespace capi {
namespace {

// A field of a command, found by name, with a checked index.
struct FieldRef {
  CPosCommandBase* command;
  const CPosFieldInfo* field;
  int index;
};

bool Names(const char* name, const CPosFieldInfo& field) {
  if (platform::StrICmp(name, field.pszName) == 0) return true;
  // Only a key that differs from the accessor name (VU+OrderNumber) needs
  // its own comparison.
  return std::strcmp(field.pszName, field.pszKey) != 0 &&
         platform::MbsICmp(name, field.pszKey) == 0;
}

// The field named `name`. A class may have a plain and an indexed field of
// one name (Finish and Finish1, Finish2, ...): `indexed` says which is meant.
const CPosFieldInfo* FindByName(const CPosCommandSchema& schema, const char* name, bool indexed) {
  const CPosFieldInfo* found = nullptr;
  for (int i = 0; i < schema.nFieldCount; ++i) {
    const CPosFieldInfo& field = schema.pFields[i];
    if (!Names(name, field)) continue;
    if ((field.bIndexed != 0) == indexed) return &field;
    found = &field;
  }
  return found;
}

// The field of `command` named `name` (its accessor name or key), the
// indexed one of a twin when `indexed`.
brv_status FindField(brv_command* command, const char* name, bool indexed, FieldRef& ref) {
  CPosCommandBase* base = Unwrap(command);
  const CPosCommandSchema* schema = PosCommandGetSchema(base->GetClassType());
  const CPosFieldInfo* field = schema ? FindByName(*schema, name, indexed) : nullptr;
  if (!field)
    return Fail(BRV_NO_FIELD, std::string(schema ? schema->pszClass : "the command") +
                                  " has no field by that name");
  ref = FieldRef{base, field, 0};
  return BRV_OK;
}

// An indexed field: BRV_BAD_ARGUMENT for a plain one, which has no items.
brv_status FindIndexed(brv_command* command, const char* name, FieldRef& ref) {
  const brv_status found = FindField(command, name, true, ref);
  if (found != BRV_OK) return found;
  if (!ref.field->bIndexed)
    return Fail(BRV_BAD_ARGUMENT, std::string(ref.field->pszName) + " is a plain field: no items");
  return BRV_OK;
}

// The field, and `index` checked against it: 0 for a plain field, 1 and up
// for the items of an indexed one.
brv_status Find(brv_command* command, const char* name, int index, FieldRef& ref) {
  const brv_status found = FindField(command, name, index != 0, ref);
  if (found != BRV_OK) return found;
  if (ref.field->bIndexed ? index < 1 : index != 0)
    return Fail(BRV_BAD_ARGUMENT, std::string(ref.field->pszName) +
                                      (ref.field->bIndexed ? " is indexed: its items are 1 and up"
                                                           : " is a plain field: its index is 0"));
  ref.index = index;
  return BRV_OK;
}

bool IsWholeNumber(tagPosValueKind kind) {
  return kind == pvkShort || kind == pvkDword || kind == pvkULongLong;
}
bool IsNumeric(tagPosValueKind kind) { return IsWholeNumber(kind) || kind == pvkDecimal; }
bool IsSigned(tagPosValueKind kind) { return kind == pvkShort || kind == pvkDecimal; }

// The numeric kinds' type words (CTypeChangeException) and class names
// (CGetNullData).
const char* TypeWord(tagPosValueKind kind) {
  switch (kind) {
    case pvkShort: return "short";
    case pvkDword: return "DWORD";
    case pvkULongLong: return "ULONGLONG";
    default: return "DecimalData";
  }
}
const char* ClassName(tagPosValueKind kind) {
  switch (kind) {
    case pvkShort: return "CPosShort";
    case pvkDword: return "CPosDword";
    case pvkULongLong: return "CPosULongLong";
    default: return "CPosDecimal";
  }
}

// A field that holds a number, found by name.
brv_status FindNumeric(brv_command* command, const char* name, int index, FieldRef& ref) {
  const brv_status found = Find(command, name, index, ref);
  if (found != BRV_OK) return found;
  if (IsNumeric(ref.field->pType->nKind)) return BRV_OK;
  return Fail(BRV_BAD_ARGUMENT, std::string(ref.field->pszName) + " is a " +
                                    ref.field->pType->GetTypeName().c_str() + ", not a number");
}

// A number as sign and magnitude, so that both C types fit through.
struct Number {
  bool negative;
  unsigned long long magnitude;
};

// The number a numeric field holds, read back from its getter's text.
brv_status ReadNumber(const FieldRef& ref, Number& number) {
  CString text;
  if (ref.field->pfnGet(*ref.command, ref.index, text))
    return FailEmpty(ClassName(ref.field->pType->nKind), ref.field->GetKey(ref.index));
  if (ref.field->pType->nKind != pvkDecimal) {
    const numeric::LeadingNumber n = numeric::ReadLeadingNumber(text);
    number = Number{n.negative && n.magnitude != 0, n.magnitude};
    return BRV_OK;
  }
  int scaled = 0;
  if (!numeric::ReadScaledDecimal(text, ref.field->pType->nPlaces, scaled))
    return Fail(BRV_INTERNAL, "a decimal's own text does not read back");
  number =
      Number{scaled < 0,
             scaled < 0 ? 0ULL - static_cast<unsigned long long>(static_cast<long long>(scaled))
                        : static_cast<unsigned long long>(scaled)};
  return BRV_OK;
}

// The text of a scaled integer with `places` decimals ("-12.50").
std::string ScaledText(const Number& number, int places) {
  std::string digits = std::to_string(number.magnitude);
  if (places > 0) {
    if (digits.size() <= static_cast<size_t>(places))
      digits.insert(0, static_cast<size_t>(places) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(places), 1, '.');
  }
  return (number.negative ? "-" : "") + digits;
}

bool InRange(const CPosValueType& type, const Number& number) {
  if (IsSigned(type.nKind)) {
    const long long low = static_cast<long long>(type.nMin),
                    high = static_cast<long long>(type.nMax);
    if (number.negative)
      return low < 0 && number.magnitude <= 0ULL - static_cast<unsigned long long>(low);
    return high >= 0 && number.magnitude <= static_cast<unsigned long long>(high);
  }
  return !number.negative && type.nMin <= number.magnitude && number.magnitude <= type.nMax;
}

// Stores a number through the field's typed putter, which writes it in the
// type's own text form; a number outside the type's range is refused as the
// putter's value type would refuse it.
brv_status WriteNumber(const FieldRef& ref, const Number& number) {
  const CPosValueType& type = *ref.field->pType;
  const std::string text = ScaledText(number, type.nKind == pvkDecimal ? type.nPlaces : 0);
  if (!InRange(type, number))
    return FailTypeChange(CTypeChangeException(text.c_str(), TypeWord(type.nKind),
                                               ref.field->pszKey, type.GetMinText(),
                                               type.GetMaxText()));
  ref.field->pfnPut(*ref.command, ref.index, text.c_str());
  return BRV_OK;
}

// brv_get_int and brv_get_uint: the arguments checked, the number read,
// and `store` to fit it into the caller's type (or refuse it).
template <class T, class Store>
brv_status GetNumber(const char* function, brv_command* command, const char* field, int index,
                     T* value, Store&& store) {
  return Guard([&] {
    const brv_status given =
        Require(function, {{"command", command}, {"field", field}, {"value", value}});
    if (given != BRV_OK) return given;
    FieldRef ref;
    Number number;
    brv_status status = FindNumeric(command, field, index, ref);
    if (status == BRV_OK) status = ReadNumber(ref, number);
    return status == BRV_OK ? store(ref.field->pszKey, number, *value) : status;
  });
}

// Stores a number, for brv_put_int and brv_put_uint.
brv_status PutNumber(const char* function, brv_command* command, const char* field, int index,
                     const Number& number) {
  const brv_status given = Require(function, {{"command", command}, {"field", field}});
  if (given != BRV_OK) return given;
  FieldRef ref;
  const brv_status found = FindNumeric(command, field, index, ref);
  return found == BRV_OK ? WriteNumber(ref, number) : found;
}

}  // namespace
}  // namespace capi
}  // namespace brivane

namespace capi = brivane::capi;

const unsigned long long kLongLongMax = LLONG_MAX;

brv_status brv_get(brv_command* command, const char* field, int index, char* buf, size_t size,
                   size_t* needed) {
  return capi::FillGuard(buf, size, needed, [&] {
    const brv_status given = capi::Require("brv_get", {{"command", command}, {"field", field}});
    if (given != BRV_OK) return given;
    brv_status status = capi::CheckBuffer("brv_get", buf, size);
    capi::FieldRef ref;
    if (status == BRV_OK) status = capi::Find(command, field, index, ref);
    if (status != BRV_OK) return status;
    CString text;
    ref.field->pfnGet(*ref.command, index, text);
    return capi::CopyOut(text, static_cast<size_t>(text.GetLength()), buf, size, needed);
  });
}

brv_status brv_get_int(brv_command* command, const char* field, int index, long long* value) {
  return capi::GetNumber("brv_get_int", command, field, index, value,
                         [](const char* key, const capi::Number& number, long long& out) {
                           const std::string why = ": the value exceeds a long long";
                           if (!number.negative && number.magnitude > kLongLongMax)
                             return capi::Fail(BRV_BAD_VALUE, key + why);
                           out = number.negative ? static_cast<long long>(0ULL - number.magnitude)
                                                 : static_cast<long long>(number.magnitude);
                           return BRV_OK;
                         });
}

brv_status brv_get_uint(brv_command* command, const char* field, int index,
                        unsigned long long* value) {
  return capi::GetNumber("brv_get_uint", command, field, index, value,
                         [](const char* key, const capi::Number& number, unsigned long long& out) {
                           const std::string why = ": the value is negative";
                           if (number.negative) return capi::Fail(BRV_BAD_VALUE, key + why);
                           out = number.magnitude;
                           return BRV_OK;
                         });
}

brv_status brv_get_raw(brv_command* command, const char* key, char* buf, size_t size,
                       size_t* needed) {
  return capi::FillGuard(buf, size, needed, [&] {
    const brv_status given = capi::Require("brv_get_raw", {{"command", command}, {"key", key}});
    if (given != BRV_OK) return given;
    const brv_status checked = capi::CheckBuffer("brv_get_raw", buf, size);
    if (checked != BRV_OK) return checked;
    const CString text = capi::Unwrap(command)->GetParams().GetData(key);
    return capi::CopyOut(text, static_cast<size_t>(text.GetLength()), buf, size, needed);
  });
}

brv_status brv_put(brv_command* command, const char* field, int index, const char* text) {
  return capi::Guard([&] {
    const brv_status given =
        capi::Require("brv_put", {{"command", command}, {"field", field}, {"text", text}});
    if (given != BRV_OK) return given;
    capi::FieldRef ref;
    const brv_status found = capi::Find(command, field, index, ref);
    if (found != BRV_OK) return found;
    ref.field->pfnPut(*ref.command, index, text);
    return BRV_OK;
  });
}

brv_status brv_put_int(brv_command* command, const char* field, int index, long long value) {
  const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
  return capi::Guard([&] {
    return capi::PutNumber("brv_put_int", command, field, index,
                           capi::Number{value < 0, magnitude});
  });
}

brv_status brv_put_uint(brv_command* command, const char* field, int index,
                        unsigned long long value) {
  return capi::Guard([&] {
    return capi::PutNumber("brv_put_uint", command, field, index, capi::Number{false, value});
  });
}

brv_status brv_count(brv_command* command, const char* field, int* count) {
  return capi::Guard([&] {
    capi::FieldRef ref;
    const brv_status given =
        capi::Require("brv_count", {{"command", command}, {"field", field}, {"count", count}});
    if (given != BRV_OK) return given;
    const brv_status found = capi::FindIndexed(command, field, ref);
    if (found != BRV_OK) return found;
    *count = ref.field->pfnCount(*ref.command);
    return BRV_OK;
  });
}

brv_status brv_indexes(brv_command* command, const char* field, int* indexes, size_t size,
                       size_t* count) {
  if (count) *count = 0;
  return capi::Guard([&] {
    const brv_status given =
        capi::Require("brv_indexes", {{"command", command}, {"field", field}, {"count", count}});
    if (given != BRV_OK) return given;
    if (!indexes && size != 0) return capi::FailNull("brv_indexes", "indexes");
    capi::FieldRef ref;
    const brv_status found = capi::FindIndexed(command, field, ref);
    if (found != BRV_OK) return found;
    std::vector<int> stored = ref.field->pfnIndexes(*ref.command);
    // Items 0 and below have no index here: they are read by their keys.
    stored.erase(stored.begin(), std::upper_bound(stored.begin(), stored.end(), 0));
    *count = stored.size();
    std::copy_n(stored.begin(), std::min(size, stored.size()), indexes);
    if (stored.size() > size)
      return capi::Fail(BRV_BUFFER_TOO_SMALL,
                        std::to_string(stored.size()) + " items, room for " + std::to_string(size));
    return BRV_OK;
  });
}
