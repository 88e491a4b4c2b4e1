// SPDX-License-Identifier: MIT
#include <brivane/PosCommandBase.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "log/Messages.h"
#include "log/PosLogFile.h"
#include "platform/File.h"
#include "platform/Unicode.h"
#include "text/CopyBytes.h"
#include "text/Cp932.h"

namespace {

// Where the entry for a written command text is logged from.
const int kLogLineTextBuilt = 166;
constexpr auto kSiteTextBuilt =
    MakePosLogSite("PosCommandBase.cpp", kLogLineTextBuilt, brivane::messages::kMsgTextBuilt);

// Appends `length` bytes and a NUL at `at`.
void Put(char* buffer, unsigned long long at, const char* text, size_t length) {
  std::memcpy(buffer + at, text, length);
  buffer[at + length] = '\0';
}

}  // namespace

// The store keeps its texts in the command's heap; it only takes the heap's
// address here, before the heap is built.
CPosCommandBase::CPosCommandBase()
    : m_params(&m_heap), m_heap(kPosHeapInitialSize, kPosHeapMaximumSize) {}

// Members go in reverse order: the heap first, with every text of the store
// in it, then the store, which frees nothing of the heap.
CPosCommandBase::~CPosCommandBase() = default;

int CPosCommandBase::LoadMem(const char* body, int length) {
  // The copy of the body stays in the heap: the pairs are slices of it.
  return m_params.ReadBody(body, length);
}

int CPosCommandBase::SaveMem(char* buffer, unsigned int size) {
  const char* tag = GetTagKey();
  const size_t t = std::strlen(tag);
  const unsigned long long whole = TextLength(t);
  if (!buffer) return static_cast<int>(whole + 1);
  if (size > whole)
    WriteWhole(buffer, tag, t);
  else
    WritePrefix(buffer, size, tag, t);
  g_PosLog.Write(kSiteTextBuilt, tag, t, buffer,
                 static_cast<DWORD>(std::min<unsigned long long>(whole + 1, size)));
  return static_cast<int>(whole + 1);
}

// The bytes of the whole text, without its NUL: "<tag>#", "key=value#" for
// each pair, "<tag>\r\n".
unsigned long long CPosCommandBase::TextLength(size_t t) const {
  unsigned long long length = 2 * t + 3;
  const int pairs = m_params.GetSize();
  for (int i = 0; i < pairs; ++i) {
    const CParamStringArray::Slot& pair = m_params.SlotAt(i);
    length += pair.keyLength + pair.valueLength + 2;
  }
  return length;
}

// Writes the whole text and its NUL; `buffer` must hold them.
void CPosCommandBase::WriteWhole(char* buffer, const char* tag, size_t t) const {
  char* out = buffer;
  std::memcpy(out, tag, t);
  out[t] = '#';
  out += t + 1;
  const int pairs = m_params.GetSize();
  for (int i = 0; i < pairs; ++i) {
    const CParamStringArray::Slot& pair = m_params.SlotAt(i);
    // Mostly the value follows its key's NUL (a new pair's texts, or a
    // body's pair that nothing was trimmed from): one copy serves both.
    if (pair.value == pair.key + pair.keyLength + 1) {
      brivane::text::CopyBytes(out, pair.key, pair.keyLength + 1 + pair.valueLength);
    } else {
      std::memcpy(out, pair.key, pair.keyLength);
      std::memcpy(out + pair.keyLength + 1, pair.value, pair.valueLength);
    }
    out[pair.keyLength] = '=';
    out += pair.keyLength + 1 + pair.valueLength;
    *out++ = '#';
  }
  std::memcpy(out, tag, t);
  std::memcpy(out + t, "\r\n", 3);
}

// Writes what fits of the text in `size` bytes, whole pieces only, with a
// NUL behind the last.
void CPosCommandBase::WritePrefix(char* buffer, unsigned int size, const char* tag,
                                  size_t t) const {
  const unsigned long long room = size;
  unsigned long long pos = t + 1;
  if (room > t + 1) {
    Put(buffer, 0, tag, t);
    Put(buffer, t, "#", 1);
  }
  const int pairs = m_params.GetSize();
  for (int i = 0; i < pairs; ++i) {
    const CParamStringArray::Slot& pair = m_params.SlotAt(i);
    const size_t k = pair.keyLength;
    const size_t v = pair.valueLength;
    const unsigned long long end = pos + k + v + 2;
    if (room > end + 1) {
      Put(buffer, pos, pair.key, k);
      Put(buffer, pos + k, "=", 1);
      Put(buffer, pos + k + 1, pair.value, v);
      Put(buffer, pos + k + 1 + v, "#", 1);
    }
    pos = end;
  }
  if (room > pos + t) Put(buffer, pos, tag, t);
  pos += t;
  if (room > pos + 2) Put(buffer, pos, "\r\n", 2);
}

int CPosCommandBase::SaveFile(const char* path) {
  brivane::platform::OutputFile file;
  if (!file.Create(path)) return -1;
  const int needed = SaveMem(nullptr, 0);
  CHeapBlock buffer(m_heap, static_cast<size_t>(needed));
  if (!buffer.Get()) return 0;
  const int written = SaveMem(buffer.Get(), static_cast<unsigned int>(needed));
  // A short write or a failed close is a failure, not a success with a
  // truncated file.
  if (!file.Write(buffer.Get(), static_cast<size_t>(written)) || !file.Close()) return -1;
  return written;
}

CString CPosCommandBase::ToString(const char* text) { return CString(text); }

CString CPosCommandBase::ToString(const unsigned short* text) {
  if (!text) return CString();
  std::string converted;
  if (!brivane::platform::Utf16ToCp932(text, converted)) return CString();
  return CString(converted.data(), static_cast<int>(converted.size()));
}
