// SPDX-License-Identifier: MIT
// CPrivateHeap: one private heap with an initial and a maximum size.
//
// Takes no memory until its first block: its books live in the object, and
// each block comes from the C allocator with a small header that chains it
// to the heap. Never holds more than its maximum (a request that would pass
// it gets NULL); frees every block still in it at destruction. Calls on one
// heap may come from several threads at once.
#ifndef BRIVANE_PRIVATEHEAP_H
#define BRIVANE_PRIVATEHEAP_H

#include <brivane/Export.h>
#include <brivane/WinTypes.h>

#include <atomic>
#include <cstddef>

// The sizes of every heap of the library: the shared heap that holds the
// command objects and each command's own scratch heap start at 1 MiB and
// never hold more than 5 MiB.
const size_t kPosHeapInitialSize = 0x100000;
const size_t kPosHeapMaximumSize = 0x500000;

class BRIVANE_API CPrivateHeap {
 public:
  // Creates an empty heap; allocates nothing and never throws. The initial
  // size is accepted for the platform heap's sake and reserves nothing.
  CPrivateHeap(size_t initialSize, size_t maximumSize);
  virtual ~CPrivateHeap();
  CPrivateHeap(const CPrivateHeap&) = delete;
  CPrivateHeap& operator=(const CPrivateHeap&) = delete;

  // A block of `size` bytes owned by the heap, or NULL when the heap's
  // maximum would be passed or memory is short. Never throws.
  void* Alloc(size_t size);
  // Gives back a block of this heap; NULL is ignored.
  void Free(void* block);
  // A piece of `size` bytes owned by the heap until its end, or NULL as
  // Alloc. Pieces are cut from shared blocks, so they are cheap and cannot
  // be given back one by one: never pass one to Free. Byte-aligned, for
  // texts. Never throws.
  void* AllocPiece(size_t size);

 private:
  struct Block;
  BRIVANE_LOCAL void Lock();
  BRIVANE_LOCAL void Unlock();
  BRIVANE_LOCAL void* AllocPieceSlowly(size_t size);

  Block* m_hHeap;        // the newest live block; the blocks chain from it
  size_t m_usedSize;     // what the live blocks cost, headers included
  size_t m_maximumSize;  // what they may cost at most
  char* m_pieceNext;     // the free end of the block that pieces are cut from
  char* m_pieceEnd;
  size_t m_pieceBlock;  // the size of the next such block
  std::atomic<bool> m_locked;
};

// CHeapBlock: a scope guard that gives a block back to its heap.
class CHeapBlock {
 public:
  CHeapBlock(CPrivateHeap& heap, size_t size) : m_heap(heap), m_block(heap.Alloc(size)) {}
  ~CHeapBlock() { m_heap.Free(m_block); }
  CHeapBlock(const CHeapBlock&) = delete;
  CHeapBlock& operator=(const CHeapBlock&) = delete;

  // The block, or NULL when the heap could not give it.
  char* Get() const { return static_cast<char*>(m_block); }

 private:
  CPrivateHeap& m_heap;
  void* m_block;
};

#endif  // BRIVANE_PRIVATEHEAP_H
