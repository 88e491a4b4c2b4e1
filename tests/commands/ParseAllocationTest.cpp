// SPDX-License-Identifier: MIT
// What parsing takes from the general heap, counted by replacing malloc,
// calloc, realloc and free (on the C library's own functions) and the global
// operator new and delete in this program: the private heaps' blocks and the
// command objects of the shared heap count too.
#include <brivane/Brivane.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
// Clang reports sanitizers through __has_feature.
#define BRIVANE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC defines these macros instead.
#define BRIVANE_SANITIZED 1
#endif
// The sanitizers bring allocators of their own, which must stay in place.
#if defined(__GLIBC__) && !defined(BRIVANE_SANITIZED)
#define BRIVANE_COUNTING 1
#endif

namespace {

// Running totals kept by the replacement functions. Counter takes differences from them.
long long g_allocations = 0;
long long g_releases = 0;

}  // namespace

#if defined(BRIVANE_COUNTING)
extern "C" {
// glibc's underlying allocator entry points. The replacements forward to them, so calling malloc
// inside malloc cannot recurse.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void __libc_free(void* block);

// Each call counts as one allocation.
void* malloc(size_t size) {
  ++g_allocations;
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  ++g_allocations;
  return __libc_calloc(count, size);
}
// realloc counts as an allocation on every call, whether or not it moves the block.
void* realloc(void* block, size_t size) {
  ++g_allocations;
  return __libc_realloc(block, size);
}
void free(void* block) {
  // Freeing null is not counted; the bool adds 0 or 1.
  g_releases += block != nullptr;
  __libc_free(block);
}
}  // extern "C"

// Routed through malloc so that C++ allocations are counted too. A zero size becomes 1 so each new
// returns a distinct block.
void* operator new(size_t size) {
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
// Every delete forwards to free, so releases pair with allocations.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
#endif

namespace {

// Allocations made, and blocks given back, while it was in scope.
class Counter {
 public:
  // Snapshots the totals at construction; the accessors return what happened since.
  Counter() : m_allocations(g_allocations), m_releases(g_releases) {}
  long long Allocations() const { return g_allocations - m_allocations; }
  long long Releases() const { return g_releases - m_releases; }

 private:
  long long m_allocations;
  long long m_releases;
};

class Allocations : public testing::Test {
 protected:
  // Without the counting allocator the counts would always be zero, so the test is skipped instead
  // of passing.
  void SetUp() override {
#if !defined(BRIVANE_COUNTING)
    GTEST_SKIP() << "the allocator is not counted in this build";
#endif
  }
};

// Each non-empty sample line is parsed and deleted alone. It may take at most two allocations, and
// all of them must be released.
TEST_F(Allocations, ParsingASampleCommandTakesAtMostTwo) {
  std::ifstream in(BRIVANE_SAMPLE_PATH, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line + "\n");
  // Checking the line count also makes an unreadable sample file fail here instead of passing with
  // no lines.
  ASSERT_EQ(lines.size(), 28u);
  for (const std::string& line : lines) {
    const Counter counter;
    int offset = 0;
    CPosCommandBase* command = PosCommandCreate(line.c_str(), offset);
    ASSERT_NE(command, nullptr) << line;
    PosCommandDelete(command);
    EXPECT_LE(counter.Allocations(), 2) << line;
    EXPECT_EQ(counter.Releases(), counter.Allocations()) << line;
  }
}

// An empty command allocates only its own object, and deleting it releases exactly that.
TEST_F(Allocations, AnEmptyCommandTakesOnlyItsObject) {
  for (int type = 0; type < kPosCommandClassCount; ++type) {
    const Counter counter;
    PosCommandDelete(PosCommandCreate(static_cast<tagClassType>(type)));
    EXPECT_EQ(counter.Allocations(), 1) << type;
    EXPECT_EQ(counter.Releases(), 1) << type;
  }
}

// Constructing the heap allocates nothing, and the first Alloc takes one block. Three blocks are
// taken in total. Destroying the heap releases all three, including those behind the two Allocs
// that were never freed.
TEST_F(Allocations, APrivateHeapTakesNothingUntilItsFirstBlockAndFreesAll) {
  const Counter counter;
  {
    CPrivateHeap heap(kPosHeapInitialSize, kPosHeapMaximumSize);
    EXPECT_EQ(counter.Allocations(), 0);
    heap.Free(heap.Alloc(16));
    EXPECT_EQ(counter.Allocations(), 1);
    heap.Alloc(16);
    heap.Alloc(4096);
  }
  EXPECT_EQ(counter.Allocations(), 3);
  EXPECT_EQ(counter.Releases(), 3);
}

}  // namespace
