// SPDX-License-Identifier: MIT
// The private heap on every platform: blocks from the C allocator, chained so
// that the heap can free them all at once, and counted against its maximum.
//
// Why not a platform heap (HeapCreate) per command: a command now keeps its
// body copy for its whole life, and a growable Win32 heap reserves about a
// megabyte of address space, which a few thousand live commands would not
// find in a 32-bit process. The books sit in the object, so a heap that never
// gives a block costs no allocation at all.
#include <brivane/PrivateHeap.h>

#include <cstdlib>
#include <thread>

namespace {

// Pieces come from blocks that start small, since most commands hold a few
// hundred bytes of text, and double up to a size whose waste no longer
// matters; a piece too big to share a block gets a block of its own.
const size_t kFirstPieceBlock = 512;
const size_t kLastPieceBlock = 16384;
const size_t kLargestSharedPiece = 256;
static_assert(kLargestSharedPiece <= kFirstPieceBlock, "a new block must hold any shared piece");

}  // namespace

struct CPrivateHeap::Block {
  Block* newer;
  Block* older;
  size_t cost;  // the block's size and this header
  size_t pad;   // keeps the payload aligned as the C allocator aligns
};

CPrivateHeap::CPrivateHeap(size_t /*initialSize*/, size_t maximumSize)
    : m_hHeap(nullptr),
      m_usedSize(0),
      m_maximumSize(maximumSize),
      m_pieceNext(nullptr),
      m_pieceEnd(nullptr),
      m_pieceBlock(kFirstPieceBlock),
      m_locked(false) {}

CPrivateHeap::~CPrivateHeap() {
  for (Block* block = m_hHeap; block;) {
    Block* older = block->older;
    std::free(block);
    block = older;
  }
  m_hHeap = nullptr;
}

// A spin lock: the sections it guards are a few stores long, and the lock
// must cost a command nothing but one byte until the heap is used.
void CPrivateHeap::Lock() {
  while (m_locked.exchange(true, std::memory_order_acquire))
    while (m_locked.load(std::memory_order_relaxed)) std::this_thread::yield();
}

void CPrivateHeap::Unlock() { m_locked.store(false, std::memory_order_release); }

void* CPrivateHeap::Alloc(size_t size) {
  if (size > m_maximumSize) return nullptr;
  const size_t cost = size + sizeof(Block);
  Lock();
  const bool room = cost <= m_maximumSize - m_usedSize;
  if (room) m_usedSize += cost;  // held while the C allocator works unlocked
  Unlock();
  if (!room) return nullptr;
  Block* block = static_cast<Block*>(std::malloc(cost));
  Lock();
  if (block) {
    block->cost = cost;
    block->newer = nullptr;
    block->older = m_hHeap;
    if (m_hHeap) m_hHeap->newer = block;
    m_hHeap = block;
  } else {
    m_usedSize -= cost;
  }
  Unlock();
  return block ? block + 1 : nullptr;
}

void CPrivateHeap::Free(void* payload) {
  if (!payload) return;
  Block* block = static_cast<Block*>(payload) - 1;
  Lock();
  if (block->newer)
    block->newer->older = block->older;
  else
    m_hHeap = block->older;
  if (block->older) block->older->newer = block->newer;
  m_usedSize -= block->cost;
  Unlock();
  std::free(block);
}

void* CPrivateHeap::AllocPiece(size_t size) {
  Lock();
  char* piece = m_pieceNext;
  const bool fits = size <= static_cast<size_t>(m_pieceEnd - piece);
  if (fits) m_pieceNext = piece + size;
  Unlock();
  return fits ? piece : AllocPieceSlowly(size);
}

// A new block to cut pieces from, its first piece `size` bytes; a large
// piece, or one that finds no room for a new block, is a block of its own.
void* CPrivateHeap::AllocPieceSlowly(size_t size) {
  if (size > kLargestSharedPiece) return Alloc(size);
  Lock();
  const size_t blockSize = m_pieceBlock;
  if (m_pieceBlock < kLastPieceBlock) m_pieceBlock *= 2;
  Unlock();
  char* block = static_cast<char*>(Alloc(blockSize));
  if (!block) return Alloc(size);
  Lock();
  m_pieceNext = block + size;
  m_pieceEnd = block + blockSize;
  Unlock();
  return block;
}
