// SPDX-License-Identifier: MIT
// What the factory takes from the allocator, counted by replacing the
// global operator new: the frame search stays within two bytes per byte of
// hostile text, and a failure to get memory at any point gives NULL with
// the offset unchanged, never an exception.
#include <brivane/Brivane.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "wire/FrameSearch.h"

namespace {

// The allocator's books. Each block carries its size in front.
struct Books {
  size_t current = 0;
  size_t peak = 0;
  long long calls = 0;
  long long failAt = -1;  // the call (counted from 0) that fails, or -1
};
Books g_books;

const size_t kHeader = 16;

void* Allocate(size_t size) {
  if (g_books.failAt >= 0 && g_books.calls++ == g_books.failAt) throw std::bad_alloc();
  char* block = static_cast<char*>(std::malloc(size + kHeader));
  if (!block) throw std::bad_alloc();
  *reinterpret_cast<size_t*>(block) = size;
  g_books.current += size;
  if (g_books.current > g_books.peak) g_books.peak = g_books.current;
  return block + kHeader;
}

void Release(void* pointer) {
  if (!pointer) return;
  char* block = static_cast<char*>(pointer) - kHeader;
  g_books.current -= *reinterpret_cast<size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, size_t) noexcept { Release(pointer); }

namespace {

// The most memory the search takes above what was in use before it.
size_t PeakOfSearch(const std::string& text) {
  g_books.peak = g_books.current;
  const size_t before = g_books.current;
  brivane::Frame frame{};
  brivane::FindFrame(text.c_str(), 0, frame);
  return g_books.peak - before;
}

TEST(FactoryMemory, FrameSearchStaysWithinTwoBytesPerByte) {
  const size_t size = 4 << 20;
  std::string unclosed;
  for (int i = 0; unclosed.size() < size; ++i) unclosed += "[a" + std::to_string(i) + "]";
  std::string keys = "[QuitProcess]#";
  for (int i = 0; keys.size() < size; ++i) keys += "k" + std::to_string(i) + "=1#";
  keys += "[QuitProcess]";
  const std::string half(size / 2, '[');
  std::string tiny;  // distinct short cells, the most records a byte can hold
  for (int i = 0; tiny.size() < size; ++i)
    tiny += std::string("[") + static_cast<char>('a' + i % 26) +
            static_cast<char>('a' + i / 26 % 26) + static_cast<char>('a' + i / 676 % 26) + "]";
  const struct {
    const char* name;
    std::string text;
  } inputs[] = {
      {"flood", "[a]" + std::string(size, '[') + "]"},
      {"flood closed late",
       "[a]" + std::string(size, '[') + "]#" + std::string(size / 4, '[') + "]"},
      {"unclosed tags", unclosed},
      {"distinct short tags", tiny},
      {"many keys", keys},
      {"nested", half + "x]" + half + "x]"},
  };
  for (const auto& input : inputs) {
    const size_t peak = PeakOfSearch(input.text);
    EXPECT_LE(peak, 2 * input.text.size() + (128 << 10))
        << input.name << ": " << peak << " bytes for " << input.text.size();
  }
}

// One call of the factory with the k-th allocation failing: whether an
// exception escaped, and what came of it.
struct Attempt {
  bool threw = false;
  bool reached = false;  // the failing allocation was asked for
  CPosCommandBase* command = nullptr;
  int offset = 0;
};

Attempt ParseFailingAt(const std::string& text, long long k) {
  Attempt attempt;
  g_books.calls = 0;
  g_books.failAt = k;
  try {
    attempt.command = PosCommandCreate(text.c_str(), attempt.offset);
  } catch (...) {
    attempt.threw = true;
  }
  attempt.reached = g_books.calls > k;
  g_books.failAt = -1;
  return attempt;
}

// A store sizes its index for the pairs it expects: a body that outgrows the
// linear search and then holds nothing but "#" must not reserve for a pair
// per "#".
TEST(FactoryMemory, StoreIndexIsSizedByPairsNotByHashes) {
  std::string text = "[QuitProcess]#";
  for (int i = 0; i < 64; ++i) text += "k" + std::to_string(i) + "=1#";
  text += std::string(4 << 20, '#') + "[QuitProcess]";
  g_books.peak = g_books.current;
  const size_t before = g_books.current;
  int offset = 0;
  CPosCommandBase* command = PosCommandCreate(text.c_str(), offset);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->GetParams().GetSize(), 64);
  PosCommandDelete(command);
  EXPECT_LE(g_books.peak - before, 2 * text.size() + (128 << 10));
}

// More keys than a linear search serves, some given twice: whether the
// index could be had or not, each key is stored once with its last value.
std::string ManyKeys() {
  std::string text = "[QuitProcess]#";
  for (int i = 0; i < 300; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "#";
  return text + "K5=again#k299=again#[QuitProcess]";
}

void ExpectManyKeysWhole(CPosCommandBase& command) {
  const CParamStringArray& params = command.GetParams();
  if (params.GetSize() < 300) return;  // another text
  EXPECT_EQ(params.GetSize(), 300);
  EXPECT_STREQ(params.GetData("k5"), "again");
  EXPECT_STREQ(params.GetData("K299"), "again");
  EXPECT_STREQ(params.GetData("k298"), "298");
}

TEST(FactoryMemory, NoExceptionEscapesWhenMemoryRunsOut) {
  std::string unclosed;  // enough records to grow the engine's table a few times
  for (int i = 0; i < 300; ++i) unclosed += "[a" + std::to_string(i) + "]";
  const std::string texts[] = {
      unclosed + "[QuitProcess]#VersionOfCommand=1#[QuitProcess]",
      "noise [QuitProcess]#VersionOfCommand=1#SequenceNumber=7#[QuitProcess]\r\n",
      "[a][b][c][[[x]#[[[x][QuitProcess]#k=v#[QuitProcess]",
      std::string(600, '[') + "x]#" + std::string(600, '[') + "x][AscQuitProcess]#[AscQuitProcess]",
      ManyKeys(),
  };
  for (const std::string& text : texts) {
    for (long long k = 0;; ++k) {
      const Attempt attempt = ParseFailingAt(text, k);
      ASSERT_FALSE(attempt.threw) << "allocation " << k << " of " << text.substr(0, 40);
      if (attempt.command) {
        EXPECT_GT(attempt.offset, 0);
        ExpectManyKeysWhole(*attempt.command);
        PosCommandDelete(attempt.command);
      } else {
        EXPECT_EQ(attempt.offset, 0) << "allocation " << k;
      }
      if (!attempt.reached) break;
    }
  }
}

}  // namespace
