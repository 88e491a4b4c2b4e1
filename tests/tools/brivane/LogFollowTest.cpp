// SPDX-License-Identifier: MIT
// brivane log --follow: each look at the ring gives what was written since
// the last one, through the wrap; more than a ring between two looks is
// said; and the tool follows a real writer until it is interrupted.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "LiveSupport.h"
#include "LogFollow.h"
#include "LogView.h"
#include "RingImage.h"

namespace {

using brivane_cli::LogFollower;
using brivane_cli_test::RingImage;
using brivane_live_test::Child;

// A header line of exactly 100 bytes, so that the ring holds 655 of them.
std::string Entry(int n) {
  std::string line = "13 10:00:00.000[Writer.cpp][  12] entry " + std::to_string(n) + " ";
  return line + std::string(98 - line.size(), '.') + "\r\n";
}

// The entries as the tool shows them.
std::string Shown(int first, int last) {
  std::string shown;
  for (int n = first; n <= last; ++n) {
    const std::string entry = Entry(n);
    shown += entry.substr(0, entry.size() - 2) + "\n";
  }
  return shown;
}

TEST(LogFollower, GivesWhatWasWrittenBetweenTwoLooks) {
  const struct {
    int before;   // entries in the ring at the first look
    int between;  // entries written before the second look
    bool lost;    // more than the ring holds was written
  } cases[] = {
      {0, 0, false},     {3, 0, false},
      {3, 2, false},     {640, 30, false},  // wraps once, on past the first look's end
      {600, 650, false},                    // wraps once and stops just short of it
      {100, 700, true},                     // wraps and goes on past the first look's end
      {600, 1000, true},                    // wraps twice
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.between));
    RingImage ring;
    for (int n = 1; n <= c.before; ++n) ring.Append(Entry(n));
    LogFollower follower(ring.Bytes());
    for (int n = c.before + 1; n <= c.before + c.between; ++n) ring.Append(Entry(n));
    bool lost = !c.lost;
    const std::string shown = follower.Next(ring.Bytes(), lost);
    EXPECT_EQ(lost, c.lost);
    std::vector<std::string> notes;
    EXPECT_EQ(shown, c.lost ? brivane_cli::UnrollLog(ring.Bytes(), notes)
                            : Shown(c.before + 1, c.before + c.between));
    EXPECT_EQ(follower.Next(ring.Bytes(), lost), "") << "shown twice";
  }
}

TEST(LogFollower, WaitsForAPieceCaughtHalfCopied) {
  RingImage ring;
  ring.Append(Entry(1));
  LogFollower follower(ring.Bytes());
  ring.Append(Entry(2));
  ring.Append(Entry(3));
  // The writer stores the new offset before it copies the piece: a look in
  // between finds the old bytes, or zeros, where the piece goes.
  std::string early = ring.Bytes();
  early.replace(200, 100, std::string(100, '\0'));
  bool lost = true;
  EXPECT_EQ(follower.Next(early, lost), "");
  EXPECT_FALSE(lost);
  EXPECT_EQ(follower.Next(ring.Bytes(), lost), Shown(2, 3));
}

// The tool following $TEMP/<name> as a process, with its errors piped too.
class FollowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mkdir(m_temp.c_str(), 0700);
    m_name = ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(".log");
    std::remove(Path().c_str());
  }

  std::string Path() const { return m_temp + "/" + m_name; }

  // Starts writing entries first to first+count-1 through the library's
  // logger, pausing between them.
  std::unique_ptr<Child> StartWriting(long first, long count, long pauseMicroseconds) {
    return std::unique_ptr<Child>(
        new Child({BRIVANE_LOG_WRITER_PATH, m_name, std::to_string(first), std::to_string(count),
                   std::to_string(pauseMicroseconds)},
                  {"TEMP=" + m_temp}));
  }
  bool Write(long first, long count) { return StartWriting(first, count, 0)->Wait() == 0; }

  Child* StartFollowing() {
    m_follower.reset(
        new Child({BRIVANE_TOOL_PATH, "log", "--follow", Path()}, {"TEMP=" + m_temp}, true));
    return m_follower.get();
  }

  // Writes marker entries until the follower shows one: from then on it
  // shows everything that is written.
  bool Synchronise() {
    std::string line;
    for (long marker = 1000000; marker < 1000050; ++marker) {
      if (!Write(marker, 1)) return false;
      while (m_follower->ReadLine(line, std::chrono::milliseconds(500)))
        if (line.find("] entry " + std::to_string(marker)) != std::string::npos) return true;
    }
    return false;
  }

  // The entry numbers of the header lines in `lines`, in order.
  static std::vector<long> Entries(const std::vector<std::string>& lines) {
    std::vector<long> numbers;
    for (const std::string& line : lines) {
      const size_t at = line.find("] entry ");
      if (at != std::string::npos && line[0] != '\t') numbers.push_back(std::atol(&line[at + 8]));
    }
    return numbers;
  }

  const std::string m_temp = std::string(BRIVANE_TEST_TEMP) + "/follow";
  std::string m_name;
  std::unique_ptr<Child> m_follower;
};

TEST_F(FollowTest, ShowsEveryEntryOfAWriterThroughTheWrapUntilInterrupted) {
  ASSERT_TRUE(Write(0, 1));
  Child& follower = *StartFollowing();
  ASSERT_TRUE(Synchronise());
  // About 290 entries fill the ring: three laps, at a pace the looks keep up with.
  const long kCount = 900;
  std::unique_ptr<Child> writer = StartWriting(1, kCount, 2000);
  std::vector<std::string> lines;
  ASSERT_TRUE(follower.ReadUntil("] entry " + std::to_string(kCount), lines));
  // Each header comes with its dump, as the writer wrote it.
  std::string dump;
  ASSERT_TRUE(follower.ReadLine(dump));
  EXPECT_EQ(dump.substr(0, 4), "\t5B ");
  EXPECT_EQ(writer->Wait(), 0);
  EXPECT_EQ(follower.Stop(SIGTERM), 0);

  std::vector<long> expected;
  for (long n = 1; n <= kCount; ++n) expected.push_back(n);
  EXPECT_EQ(Entries(lines), expected);
  for (const std::string& line : lines)
    EXPECT_EQ(line.find("entries were lost"), std::string::npos) << line;
}

TEST_F(FollowTest, SaysWhenAFloodOutrunsItsLooks) {
  ASSERT_TRUE(Write(0, 1));
  Child& follower = *StartFollowing();
  ASSERT_TRUE(Synchronise());
  const long kCount = 6000;  // twenty laps in a few milliseconds
  std::unique_ptr<Child> writer = StartWriting(1, kCount, 0);
  std::vector<std::string> lines;
  ASSERT_TRUE(follower.ReadUntil("] entry " + std::to_string(kCount), lines));
  EXPECT_EQ(writer->Wait(), 0);
  EXPECT_EQ(follower.Stop(SIGINT), 0);

  bool told = false;
  for (const std::string& line : lines)
    told = told || (line[0] == '[' && line.find("older entries were lost") != std::string::npos);
  EXPECT_TRUE(told);
  const std::vector<long> entries = Entries(lines);
  for (size_t i = 1; i < entries.size(); ++i) ASSERT_LT(entries[i - 1], entries[i]);
}

TEST_F(FollowTest, WaitsForAFileThatDoesNotExistYetAndShowsAllOfIt) {
  Child& follower = *StartFollowing();
  std::vector<std::string> lines;
  ASSERT_TRUE(follower.ReadUntil("to appear", lines));
  ASSERT_TRUE(Write(1, 5));
  lines.clear();
  ASSERT_TRUE(follower.ReadUntil("] entry 5", lines));
  EXPECT_EQ(Entries(lines), (std::vector<long>{1, 2, 3, 4, 5}));
  EXPECT_EQ(follower.Stop(SIGTERM), 0);
}

}  // namespace
