// The private heap on Windows: a growable Win32 heap, created when its first
// block is taken and destroyed when its last block comes back, whose blocks
// are counted against the heap's maximum here.
//
// Why not HeapCreate(0, initial, maximum): a heap with a maximum commits its
// initial size at once (a megabyte per live command) and refuses any block
// above 0x7FFF8 bytes, while a 4 MiB parameter body must still be copied. A
// growable heap hands such blocks out of their own virtual allocation, and
// creating it only while blocks are out means a command that is merely kept
// holds no memory and no address space (a growable heap reserves about a
// megabyte, which thousands of live commands would not find in 32 bits).
#include <brivane/PrivateHeap.h>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <new>

#include "platform/Mutex.h"

namespace {

// What a block costs against the maximum besides its size: the heap's block
// header and the rounding of the size to the heap's 8-byte granularity.
const size_t kBlockGranularity = 8;
const size_t kBlockHeader = 8;

size_t BlockCost(size_t size) {
  return (size + kBlockGranularity - 1) / kBlockGranularity * kBlockGranularity + kBlockHeader;
}

struct HeapState {
  explicit HeapState(size_t maximum) : maximumSize(maximum) {}
  brivane::platform::Mutex lock;
  HANDLE heap = nullptr;  // exists while liveBlocks > 0
  size_t liveBlocks = 0;
  size_t usedSize = 0;  // the cost of the live blocks
  size_t maximumSize;
};

}  // namespace

CPrivateHeap::CPrivateHeap(size_t /*initialSize*/, size_t maximumSize)
    : m_hHeap(new (std::nothrow) HeapState(maximumSize)) {}

CPrivateHeap::~CPrivateHeap() {
  HeapState* state = static_cast<HeapState*>(m_hHeap);
  if (!state) return;
  if (state->heap) ::HeapDestroy(state->heap);
  delete state;
  m_hHeap = nullptr;
}

void* CPrivateHeap::Alloc(size_t size) {
  HeapState* state = static_cast<HeapState*>(m_hHeap);
  if (!state || size > state->maximumSize) return nullptr;
  const size_t cost = BlockCost(size);
  brivane::platform::MutexLock guard(state->lock);
  if (cost > state->maximumSize - state->usedSize) return nullptr;
  if (!state->heap) {
    state->heap = ::HeapCreate(0, 0, 0);
    if (!state->heap) return nullptr;
  }
  void* block = ::HeapAlloc(state->heap, 0, size);
  if (!block) {
    if (state->liveBlocks == 0) {
      ::HeapDestroy(state->heap);
      state->heap = nullptr;
    }
    return nullptr;
  }
  ++state->liveBlocks;
  state->usedSize += cost;
  return block;
}

void CPrivateHeap::Free(void* block) {
  HeapState* state = static_cast<HeapState*>(m_hHeap);
  if (!state || !block) return;
  brivane::platform::MutexLock guard(state->lock);
  if (!state->heap) return;
  const SIZE_T size = ::HeapSize(state->heap, 0, block);
  if (size == static_cast<SIZE_T>(-1) || !::HeapFree(state->heap, 0, block)) return;
  state->usedSize -= BlockCost(size);
  if (--state->liveBlocks == 0) {
    ::HeapDestroy(state->heap);
    state->heap = nullptr;
  }
}
