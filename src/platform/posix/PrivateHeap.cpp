// The private heap on POSIX: blocks from the C allocator, chained so that the
// heap can free them all at once, and counted against the heap's maximum.
#include <brivane/PrivateHeap.h>

#include <cstdlib>
#include <new>

#include "platform/Mutex.h"

namespace {

struct BlockHeader {
  BlockHeader* prev;
  BlockHeader* next;
  size_t size;
  size_t pad;  // keeps the payload 16-byte aligned
};

struct HeapState {
  explicit HeapState(size_t maximum) : maximumSize(maximum) {}
  brivane::platform::Mutex lock;
  BlockHeader* head = nullptr;
  size_t usedSize = 0;  // payload plus headers of the live blocks
  size_t maximumSize;
};

}  // namespace

CPrivateHeap::CPrivateHeap(size_t /*initialSize*/, size_t maximumSize)
    : m_hHeap(new (std::nothrow) HeapState(maximumSize)) {}

CPrivateHeap::~CPrivateHeap() {
  HeapState* state = static_cast<HeapState*>(m_hHeap);
  if (!state) return;
  for (BlockHeader* b = state->head; b;) {
    BlockHeader* next = b->next;
    std::free(b);
    b = next;
  }
  delete state;
  m_hHeap = nullptr;
}

void* CPrivateHeap::Alloc(size_t size) {
  HeapState* state = static_cast<HeapState*>(m_hHeap);
  if (!state) return nullptr;
  const size_t cost = size + sizeof(BlockHeader);
  if (size > state->maximumSize) return nullptr;
  brivane::platform::MutexLock guard(state->lock);
  if (cost > state->maximumSize - state->usedSize) return nullptr;
  BlockHeader* b = static_cast<BlockHeader*>(std::malloc(cost));
  if (!b) return nullptr;
  b->size = cost;
  b->prev = nullptr;
  b->next = state->head;
  if (state->head) state->head->prev = b;
  state->head = b;
  state->usedSize += cost;
  return b + 1;
}

void CPrivateHeap::Free(void* block) {
  HeapState* state = static_cast<HeapState*>(m_hHeap);
  if (!state || !block) return;
  BlockHeader* b = static_cast<BlockHeader*>(block) - 1;
  brivane::platform::MutexLock guard(state->lock);
  if (b->prev)
    b->prev->next = b->next;
  else
    state->head = b->next;
  if (b->next) b->next->prev = b->prev;
  state->usedSize -= b->size;
  std::free(b);
}
