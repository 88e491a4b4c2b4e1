// CPrivateHeap: one private heap with an initial and a maximum size.
//
// Costs a few bytes until a block is taken; never holds more than its maximum
// (a request that would pass it gets NULL); frees every block still in it at
// destruction. Calls on one heap may come from several threads at once.
#ifndef BRIVANE_PRIVATEHEAP_H
#define BRIVANE_PRIVATEHEAP_H

#include <brivane/Export.h>
#include <brivane/WinTypes.h>

#include <cstddef>

// The sizes of every heap of the library: the shared heap that holds the
// command objects and each command's own scratch heap start at 1 MiB and
// never hold more than 5 MiB.
const size_t kPosHeapInitialSize = 0x100000;
const size_t kPosHeapMaximumSize = 0x500000;

class BRIVANE_API CPrivateHeap {
 public:
  // Creates the heap. Never throws; a heap that could not be created gives
  // NULL from every Alloc.
  CPrivateHeap(size_t initialSize, size_t maximumSize);
  virtual ~CPrivateHeap();
  CPrivateHeap(const CPrivateHeap&) = delete;
  CPrivateHeap& operator=(const CPrivateHeap&) = delete;

  // A block of `size` bytes owned by the heap, or NULL when the heap's
  // maximum would be passed or memory is short. Never throws.
  void* Alloc(size_t size);
  // Gives back a block of this heap; NULL is ignored.
  void Free(void* block);

 private:
  void* m_hHeap;  // platform heap handle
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
