// SPDX-License-Identifier: MIT
// Several processes writing one log at once: every entry that the ring holds
// whole stands whole, header and dump lines together, and no line is torn.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "LogTestSupport.h"
#include "log/PosLogFile.h"

namespace {

using namespace logtest;

const char kWriterVariable[] = "BRIVANE_LOG_WRITER";
const char kLogName[] = "writers.Log";
const int kMillisecondsOfWriting = 3000;
// A ring of 4 MiB, some 24,000 entries, rather than the usual 64 KiB: it holds
// the last few hundred milliseconds of writing, not the last one, so that
// many more meetings of writers are looked at. A ring cannot stop a writer
// that is held up between claiming its span and filling it for as long as
// the others take to write a whole lap from filling a span claimed again
// since; on a busy machine a process may wait tens of milliseconds for a
// processor, in which the others go round a small ring many times.
const uint32_t kRingViewSize = 1u << 22;
const uint32_t kRingTextSize = kRingViewSize - kPosLogOffsetSize;
// Each writer writes in bursts and rests between them, as a host does
// between commands; bursts of different writers meet often.
const unsigned kBurst = 8;
const std::chrono::milliseconds kRest(1);
// Together the writers write at least this many entries, whatever the time
// takes (a rest may last 15 ms under Wine), so that the ring is full.
const unsigned kEntriesToFillTheRing = 32000;

// What writer `writer` logs as its `seq`-th entry: a message that names the
// entry and its dump's length, and 0 to 64 bytes whose lines each open with
// the entry's name and the line's number ("A0001232"), so that every line
// tells where it belongs.
struct PlannedEntry {
  std::string message;
  std::string data;
};

PlannedEntry PlanEntry(char writer, unsigned seq) {
  seq %= 1000000;
  const size_t length = seq % 5 == 4 ? 0 : 16 * (seq % 4) + 8 + (seq * 5) % 9;
  char name[16];
  std::snprintf(name, sizeof name, "%c%06u", writer, seq);
  PlannedEntry entry;
  for (unsigned line = 0; entry.data.size() < length; ++line) {
    entry.data += name + std::to_string(line);
    for (unsigned k = 0; k < 8; ++k) entry.data += static_cast<char>('a' + (seq + line + k) % 26);
  }
  entry.data.resize(length);
  entry.message = name + (" " + std::to_string(length)) + std::string(seq % 7, '-');
  return entry;
}

long long MillisecondsSinceEpoch() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Run only as a child of the test below: writes entries as writer
// "<index> <until>" says, up to the common moment <until> (in milliseconds
// since the epoch), so that the ring ends with all writers' entries mixed.
TEST(PosLogWriter, DISABLED_WritesUntilTheGivenMomentAndEnough) {
  const char* role = std::getenv(kWriterVariable);
  if (!role) GTEST_SKIP();
  int index = 0;
  long long until = 0;
  unsigned minimum = 0;
  ASSERT_EQ(std::sscanf(role, "%d %lld %u", &index, &until, &minimum), 3);
  CPosLogFile log(kRingViewSize, kLogName);
  ASSERT_TRUE(log.IsOpen());
  for (unsigned seq = 0; seq < minimum || MillisecondsSinceEpoch() < until; ++seq) {
    const PlannedEntry entry = PlanEntry(static_cast<char>('A' + index), seq);
    log.Write("w", index, entry.message.c_str(), entry.data.data(),
              static_cast<DWORD>(entry.data.size()));
    if (seq % kBurst == kBurst - 1) std::this_thread::sleep_for(kRest);
  }
}

// What the ring holds, entry by entry.
struct RingCount {
  int whole = 0;       // header and all dump lines side by side
  int acrossWrap = 0;  // header and first lines at the end, the rest at the start
  int torn = 0;        // anything else, and every line not well formed
  int unplaced = 0;    // whole lines of entries whose header was overwritten
  std::map<char, int> writers;
  std::string firstTorn;
};

// Reads the ring line by line: the rest of the previous lap (behind the
// newest NUL, from its first header on) and then the current lap from 0.
class RingChecker {
 public:
  RingCount Check(const std::string& image) {
    if (image.size() != kRingViewSize) {
      Torn("file", "not of the ring's size");
      return m_count;
    }
    const uint32_t offset = StoredOffset(image, kRingViewSize);
    if (offset >= kRingTextSize || image[offset] != '\0') {
      Torn("offset", "no NUL at it");
      return m_count;
    }
    const size_t oldEnd = std::min<size_t>(image.find('\0', offset + 1), kRingTextSize);
    std::string previous = image.substr(offset + 1, oldEnd - offset - 1);
    const size_t firstLine = previous.find("\r\n");
    previous = firstLine == std::string::npos ? "" : previous.substr(firstLine + 2);
    m_inPreviousLap = true;
    m_seenHeader = false;
    ReadLines(previous);
    Close();
    m_inPreviousLap = false;
    ReadLines(image.substr(0, offset));
    Close();
    for (const auto& cut : m_cut) Torn(cut.first, "lines after the wrap missing");
    return m_count;
  }

 private:
  struct Open {
    std::string name;
    size_t lines;
    size_t next;
    bool acrossWrap;  // continued after the wrap
  };

  void ReadLines(const std::string& text) {
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
      Line(text.substr(start, end - start));
    }
    if (start != text.size()) Torn(text.substr(start), "a piece without CR LF");
  }

  void Line(const std::string& line) {
    static const std::regex header(
        R"(\d\d \d\d:\d\d:\d\d\.\d\d\d\[w\]\[ *(\d)\] (([A-H])(\d{6})) (\d+)(-*))");
    std::smatch m;
    if (std::regex_match(line, m, header)) {
      m_seenHeader = true;
      return Header(line, m[2], static_cast<char>('A' + std::stoi(m[1])));
    }
    if (!m_seenHeader && m_inPreviousLap) return;  // the tail of an older entry
    DumpLine(line);
  }

  void Header(const std::string& line, const std::string& name, char writer) {
    Close();
    const PlannedEntry plan = Planned(name);
    if (name[0] != writer || line.substr(kTimestampLength) !=
                                 "[w][   " + std::to_string(writer - 'A') + "] " + plan.message) {
      return Torn(line, "header not as planned");
    }
    ++m_count.writers[writer];
    m_open = Open{name, (plan.data.size() + 15) / 16, 0, false};
    m_data = plan.data;
    if (m_open->lines == 0) Close();
  }

  void DumpLine(const std::string& line) {
    const std::string name = line.size() > 58 ? line.substr(51, 7) : "";
    const size_t index = line.size() > 58 ? static_cast<size_t>(line[58] - '0') : 0;
    if (m_open && name == m_open->name && index == m_open->next) return NextLine(line);
    Close();
    const auto cut = m_cut.find(name);
    if (cut != m_cut.end() && !m_inPreviousLap && cut->second.next == index) {
      m_open = cut->second;
      m_open->acrossWrap = true;
      m_cut.erase(cut);
      m_data = Planned(name).data;
      return NextLine(line);
    }
    if (m_inPreviousLap && cut == m_cut.end() && IsPlanned(line, name, index)) {
      ++m_count.unplaced;
      return;
    }
    Torn(line, "a dump line out of place or not well formed");
  }

  // The plan of the entry named `name` ("A000123"); that of no entry (no
  // data) when the name is not well formed.
  static PlannedEntry Planned(const std::string& name) {
    static const std::regex wellFormed(R"([A-H]\d{6})");
    if (!std::regex_match(name, wellFormed)) return PlannedEntry{"", ""};
    return PlanEntry(name[0], static_cast<unsigned>(std::stoul(name.substr(1))));
  }

  // Whether `line` is line `index` of the entry named `name`, as planned.
  static bool IsPlanned(const std::string& line, const std::string& name, size_t index) {
    const std::string data = Planned(name).data;
    return index * 16 < data.size() && line + "\r\n" == PrintfDumpLine(data.substr(index * 16, 16));
  }

  void NextLine(const std::string& line) {
    if (line + "\r\n" != PrintfDumpLine(m_data.substr(m_open->next * 16, 16))) {
      m_open.reset();
      return Torn(line, "dump line not as planned");
    }
    if (++m_open->next == m_open->lines) Close();
  }

  // Ends the entry being read: whole, cut by the wrap (to be continued at
  // the start of the current lap), or torn.
  void Close() {
    if (!m_open) return;
    if (m_open->next == m_open->lines) {
      ++(m_open->acrossWrap ? m_count.acrossWrap : m_count.whole);
    } else if (m_inPreviousLap && !m_open->acrossWrap) {
      m_cut[m_open->name] = *m_open;
    } else {
      Torn(m_open->name, "dump lines missing");
    }
    m_open.reset();
  }

  void Torn(const std::string& what, const std::string& why) {
    if (m_count.torn++ == 0) m_count.firstTorn = why + ": " + what;
  }

  RingCount m_count;
  std::optional<Open> m_open;
  std::string m_data;  // of the open entry
  std::map<std::string, Open> m_cut;
  bool m_inPreviousLap = true;
  bool m_seenHeader = false;
};

class PosLogProcesses : public ::testing::TestWithParam<int> {};

TEST_P(PosLogProcesses, EveryEntryNotAcrossTheWrapStandsWhole) {
  const int writers = GetParam();
  TempDir dir;
  const long long until = MillisecondsSinceEpoch() + kMillisecondsOfWriting;
  std::vector<std::unique_ptr<ChildProcess>> children;
  for (int w = 0; w < writers; ++w) {
    children.push_back(std::make_unique<ChildProcess>(
        "PosLogWriter.DISABLED_WritesUntilTheGivenMomentAndEnough", kWriterVariable,
        std::to_string(w) + " " + std::to_string(until) + " " +
            std::to_string(kEntriesToFillTheRing / writers)));
  }
  for (auto& child : children) EXPECT_EQ(child->Wait(), 0);

  const RingCount count = RingChecker().Check(ReadAll(dir.File(kLogName)));
  std::printf(
      "%d writers: %d entries whole, %d across the wrap, %d torn; %zu writers in the ring; "
      "%d lines of older entries\n",
      writers, count.whole, count.acrossWrap, count.torn, count.writers.size(), count.unplaced);
  EXPECT_EQ(count.torn, 0) << count.firstTorn;
  EXPECT_GT(count.whole, 15000) << "the ring is not full of entries";
  // The last lap mixes most writers' entries (a writer held up for long may
  // have none left in it).
  EXPECT_GT(count.writers.size(), static_cast<size_t>(writers / 2))
      << "too few writers in the ring";
}

INSTANTIATE_TEST_SUITE_P(Writers, PosLogProcesses, ::testing::Values(2, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param);
                         });

}  // namespace
