// SPDX-License-Identifier: MIT
#include <brivane/Commands.h>
#include <brivane/PosCommandCreate.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "runtime/SharedHeap.h"

namespace {

TEST(PrivateHeap, HonoursItsMaximumAndFreesBlocks) {
  CPrivateHeap heap(0x1000, 0x10000);
  EXPECT_EQ(heap.Alloc(0x10001), nullptr);
  void* a = heap.Alloc(0x8000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(heap.Alloc(0x8000), nullptr);  // headers count too
  heap.Free(a);
  void* b = heap.Alloc(0x8000);
  EXPECT_NE(b, nullptr);
  heap.Free(nullptr);
  EXPECT_EQ(heap.Alloc(static_cast<size_t>(-1)), nullptr);
  // b is left for the destructor to free.
}

// Pieces never overlap, whatever their sizes (small ones share blocks, large
// ones have their own), count against the maximum, and go with the heap.
TEST(PrivateHeap, CutsPiecesThatNeverOverlap) {
  const size_t maximum = 0x10000;
  CPrivateHeap heap(0x1000, maximum);
  std::vector<std::pair<unsigned char*, size_t>> pieces;
  size_t given = 0;
  // A first piece of a size that no first block holds.
  pieces.emplace_back(static_cast<unsigned char*>(heap.AllocPiece(1000)), 1000);
  ASSERT_NE(pieces[0].first, nullptr);
  std::memset(pieces[0].first, 0, 1000);
  given += 1000;
  for (int i = 1;; ++i) {
    // Mostly short, then sizes around the largest shared piece and the first
    // block, and sizes that need a block of their own.
    const size_t sizes[] = {1 + static_cast<size_t>(i % 40), 200 + static_cast<size_t>(i % 100),
                            500 + static_cast<size_t>(i % 600), 1500 + static_cast<size_t>(i)};
    const size_t size = sizes[i % 9 < 6 ? 0 : i % 9 - 5];
    auto* piece = static_cast<unsigned char*>(heap.AllocPiece(size));
    if (!piece) break;
    std::memset(piece, i & 0xFF, size);
    pieces.emplace_back(piece, size);
    given += size;
  }
  EXPECT_LE(given, maximum);
  EXPECT_GT(given, maximum / 2) << "the blocks waste too much";
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t b = 0; b < pieces[i].second; ++b)
      ASSERT_EQ(pieces[i].first[b], i & 0xFF) << "piece " << i << " was written over";
  EXPECT_EQ(heap.AllocPiece(maximum), nullptr);
  EXPECT_EQ(heap.Alloc(0x1000), nullptr) << "pieces did not count against the maximum";
}

// Several threads on one small heap: no block is handed out twice, the
// maximum holds throughout, and every byte comes back.
TEST(PrivateHeap, ServesSeveralThreadsAtOnce) {
  const size_t maximum = 0x10000;
  CPrivateHeap heap(0x1000, maximum);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&heap, t] {
      std::vector<unsigned char*> mine;
      for (int i = 0; i < 20000; ++i) {
        const size_t size = 1 + static_cast<size_t>((i * 7919 + t) % 700);
        if (auto* block = static_cast<unsigned char*>(heap.Alloc(size))) {
          std::memset(block, t, size);
          mine.push_back(block);
        }
        if (mine.size() > 8 || (i % 3 == 0 && !mine.empty())) {
          EXPECT_EQ(mine.front()[0], t) << "a block was handed out twice";
          heap.Free(mine.front());
          mine.erase(mine.begin());
        }
      }
      for (unsigned char* block : mine) heap.Free(block);
    });
  }
  for (std::thread& thread : threads) thread.join();
  void* all = heap.Alloc(maximum - 64);
  EXPECT_NE(all, nullptr) << "room was lost";
  EXPECT_EQ(heap.Alloc(64), nullptr);
}

// Pieces cut by several threads at once: none is handed out twice.
TEST(PrivateHeap, CutsPiecesForSeveralThreadsAtOnce) {
  CPrivateHeap heap(0x1000, 0x100000);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&heap, t] {
      std::vector<std::pair<unsigned char*, size_t>> mine;
      for (int i = 0; i < 5000; ++i) {
        const size_t size = 1 + static_cast<size_t>((i * 7919 + t) % 60);
        if (auto* piece = static_cast<unsigned char*>(heap.AllocPiece(size))) {
          std::memset(piece, t, size);
          mine.emplace_back(piece, size);
        }
      }
      for (const auto& piece : mine)
        for (size_t b = 0; b < piece.second; ++b)
          ASSERT_EQ(piece.first[b], t) << "a piece was handed out twice";
    });
  }
  for (std::thread& thread : threads) thread.join();
}

TEST(SharedHeap, CommandsStopAtItsMaximumAndComeBackAfterDeletes) {
  std::vector<CPosCommandBase*> commands;
  for (;;) {
    CPosCommandBase* command = CQuitProcess::GetCreateCommand();
    if (!command) break;
    commands.push_back(command);
    ASSERT_LT(commands.size(), 5u * 1024 * 1024) << "the shared heap has no limit";
  }
  EXPECT_GT(commands.size(), 10000u);
  EXPECT_EQ(PosCommandCreate(ctAscQuitProcess), nullptr);
  int offset = 0;
  EXPECT_EQ(PosCommandCreate("[QuitProcess]#[QuitProcess]", offset), nullptr);
  EXPECT_EQ(offset, 0);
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
