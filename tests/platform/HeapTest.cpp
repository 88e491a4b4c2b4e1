/*
 * Checks that the private heap refuses requests past its maximum and serves them again once blocks
 * are freed. It also checks that commands created from the shared heap run out at a limit, whether
 * made by type or from text, and can be created again after deletes.
 */
#include <brivane/Commands.h>
#include <brivane/PosCommandCreate.h>
#include <gtest/gtest.h>

#include <vector>

#include "runtime/SharedHeap.h"

namespace {

TEST(PrivateHeap, HonoursItsMaximumAndFreesBlocks) {
  CPrivateHeap heap(0x1000, 0x10000);
  // One byte over the 0x10000 maximum gets null.
  EXPECT_EQ(heap.Alloc(0x10001), nullptr);
  void* a = heap.Alloc(0x8000);
  ASSERT_NE(a, nullptr);
  // Two 0x8000 blocks fill the maximum exactly, so the bytes the heap adds per block push the
  // second one over.
  EXPECT_EQ(heap.Alloc(0x8000), nullptr);  // headers count too
  heap.Free(a);
  void* b = heap.Alloc(0x8000);
  EXPECT_NE(b, nullptr);
  heap.Free(nullptr);
  // The largest size_t request also yields null.
  EXPECT_EQ(heap.Alloc(static_cast<size_t>(-1)), nullptr);
  // b is left for the destructor to free.
}

TEST(SharedHeap, CommandsStopAtItsMaximumAndComeBackAfterDeletes) {
  std::vector<CPosCommandBase*> commands;
  // Creates quit commands until creation returns null. The bound of about 5.2 million stops a heap
  // without a limit from looping on.
  for (;;) {
    CPosCommandBase* command = CQuitProcess::GetCreateCommand();
    if (!command) break;
    commands.push_back(command);
    ASSERT_LT(commands.size(), 5u * 1024 * 1024) << "the shared heap has no limit";
  }
  EXPECT_GT(commands.size(), 10000u);
  // Once the heap is full, creation by type and from text both yield null, and a failed text
  // creation leaves the offset at 0.
  EXPECT_EQ(PosCommandCreate(ctAscQuitProcess), nullptr);
  int offset = 0;
  EXPECT_EQ(PosCommandCreate("[QuitProcess]#[QuitProcess]", offset), nullptr);
  EXPECT_EQ(offset, 0);
  // Deleting one command makes room for exactly one more.
  PosCommandDelete(commands.back());
  commands.pop_back();
  CPosCommandBase* again = PosCommandCreate(ctAscQuitProcess);
  ASSERT_NE(again, nullptr);
  commands.push_back(again);
  for (CPosCommandBase* command : commands) PosCommandDelete(command);
  CPosCommandBase* last = PosCommandCreate(ctQuitProcess);
  EXPECT_NE(last, nullptr);
  PosCommandDelete(last);
}

}  // namespace
