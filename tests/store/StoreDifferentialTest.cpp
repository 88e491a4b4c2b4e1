// SPDX-License-Identifier: MIT
// The store against the reference store it replaced, on random bodies and
// settings: after every step both must hold the same pairs in the same order
// and give the same answer to every GetData, GetMaxNum and GetAt.
#include <brivane/ParamStringArray.h>
#include <brivane/PosExceptions.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "store/ReferenceStore.h"

namespace {

using brivane_test::ReferenceStore;

// Makes the texts of one trial. Keys come from a small pool, so that bodies
// repeat them in other cases; code page 932 keys have lead bytes whose trail
// bytes are ASCII letters (which must not fold), lead bytes at the end, and
// double-byte characters that differ only in the trail byte.
class Maker {
 public:
  explicit Maker(unsigned seed) : m_random(seed) {}

  int Below(int n) { return static_cast<int>(m_random() % static_cast<unsigned>(n)); }

  std::string Key() {
    static const char* const kStems[] = {
        "Count",    "Media",     "MediaCount",       "Key",    "k",   "", "\x82\x61",
        "\x82\x41", "X\x82\x61", "\x83\x52\x83\x7D", "Ab\x82", "\x82"};
    static const char* const kSuffixes[] = {"",   "1", "7",           "12",       "12a", "-4",
                                            " 3", "0", "99999999999", "\x82\x60", "b"};
    std::string key = std::string(kStems[Below(12)]) + kSuffixes[Below(11)];
    if (m_manyKeys) key += std::to_string(Below(300));
    for (char& c : key)
      if (Below(3) == 0 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
  }

  std::string Value() {
    static const char kBytes[] = "aZ09 =[]\t\x01\x10\x11\x82\x61\xE0";
    std::string value;
    for (int n = Below(6); n > 0; --n) value += kBytes[Below(sizeof kBytes - 1)];
    return value;
  }

  // Trim bytes and a byte that is not one (0x11), around a text.
  std::string Padded(const std::string& text) {
    static const char* const kPads[] = {"", "", "", " ", "\t", "\r\n", "\x01", "\x10", "\x11"};
    return kPads[Below(9)] + text + kPads[Below(9)];
  }

  std::string Segment() {
    switch (Below(12)) {
      case 0: return "#";                                                          // empty
      case 1: return Padded(Key()) + "#";                                          // no "="
      case 2: return "=" + Value() + "#";                                          // empty key
      case 3: return Padded(Key()) + std::string(1, '\0') + "x=" + Value() + "#";  // NUL in the key
      case 4: return Padded(Key()) + "=" + Value() + std::string(1, '\0') + Value() + "#";
      case 5: return Padded(Key()) + "=" + Value() + "=" + Value() + "#";  // "=" in the value
      default: return Padded(Key()) + "=" + Padded(Value()) + "#";
    }
  }

  // A value of a length that falls around the store's runs of text room:
  // mostly short, sometimes long enough to need a piece of its own, or to
  // use up a run.
  std::string AnyLengthValue() {
    const int lengths[] = {Below(6), 60 + Below(10), 200 + Below(400)};
    std::string value(static_cast<size_t>(lengths[Below(5) < 3 ? 0 : Below(2) + 1]), 'v');
    for (char& c : value) c = static_cast<char>('a' + Below(26));
    return value;
  }

  void SetManyKeys(bool many) { m_manyKeys = many; }

  std::string Body() {
    m_manyKeys = Below(8) == 0;
    std::string body;
    for (int n = m_manyKeys ? 100 + Below(200) : Below(20); n > 0; --n) body += Segment();
    if (Below(3) == 0) body += Key() + "=" + Value();  // no closing "#": dropped
    return body;
  }

 private:
  std::mt19937 m_random;
  bool m_manyKeys = false;
};

// The value under `key`, or "(missing)" with the exception's key.
template <class Store>
std::string Lookup(const Store& store, const std::string& key) {
  try {
    const CString value = store.GetData(key.c_str());
    return std::string(value, static_cast<size_t>(value.GetLength()));
  } catch (const CPosFindException& e) {
    return "(missing " + std::string(e.m_strKey) + ")";
  }
}

std::string Text(const CString& text) {
  return std::string(text.c_str(), static_cast<size_t>(text.GetLength()));
}

void ExpectSame(const CParamStringArray& store, const ReferenceStore& reference,
                const std::vector<std::string>& keys) {
  ASSERT_EQ(store.GetSize(), reference.GetSize());
  CString key, value, referenceKey, referenceValue;
  for (int i = -1; i <= store.GetSize(); ++i) {
    ASSERT_EQ(store.GetAt(i, key, value), reference.GetAt(i, referenceKey, referenceValue)) << i;
    EXPECT_EQ(Text(key), Text(referenceKey)) << i;
    EXPECT_EQ(Text(value), Text(referenceValue)) << i;
    if (i < 0 || i == store.GetSize()) continue;
    EXPECT_EQ(Text(store.PairAt(i).m_strKey), Text(referenceKey)) << i;
    EXPECT_EQ(Text(store.PairAt(i).m_strValue), Text(referenceValue)) << i;
  }
  for (const std::string& probe : keys)
    EXPECT_EQ(Lookup(store, probe), Lookup(reference, probe)) << probe;
  // Every prefix of the newest keys: the oldest have been tried before.
  for (size_t k = keys.size() > 8 ? keys.size() - 8 : 0; k < keys.size(); ++k) {
    for (size_t n = 0; n <= keys[k].size(); ++n) {
      const std::string prefix = keys[k].substr(0, n);
      EXPECT_EQ(store.GetMaxNum(prefix.c_str()), reference.GetMaxNum(prefix.c_str())) << prefix;
    }
  }
}

// Bodies read one after the other into one store, settings between them;
// `heap` (or NULL) is where the store keeps its texts.
void RunTrials(unsigned seed, int trials, CPrivateHeap* heap) {
  Maker make(seed);
  for (int trial = 0; trial < trials; ++trial) {
    const std::unique_ptr<CParamStringArray> made(heap ? new CParamStringArray(heap)
                                                       : new CParamStringArray());
    CParamStringArray& store = *made;
    ReferenceStore reference;
    std::vector<std::string> keys;
    for (int step = make.Below(4); step >= 0; --step) {
      if (make.Below(3) == 0) {
        keys.push_back(make.Key());
        const std::string value = make.Value();
        ASSERT_EQ(store.SetData(keys.back().c_str(), value.c_str()), 1);
        reference.SetData(keys.back().c_str(), value.c_str());
      } else {
        const std::string body = make.Body();
        ASSERT_EQ(store.ReadBody(body.data(), static_cast<int>(body.size())), 1);
        reference.ReadBody(body.data(), static_cast<int>(body.size()));
      }
      for (int i = 0; i < 8; ++i) keys.push_back(make.Key());
      ExpectSame(store, reference, keys);
      if (testing::Test::HasFailure()) FAIL() << "seed " << seed << " trial " << trial;
    }
  }
}

TEST(StoreDifferential, OwnHeapAgreesWithTheReference) { RunTrials(1, 400, nullptr); }

// A store built pair by pair, as a command is, with texts of every length
// and values replaced by shorter and longer ones, sometimes on top of a body.
TEST(StoreDifferential, BuiltPairByPairAgreesWithTheReference) {
  Maker make(5);
  for (int trial = 0; trial < 60; ++trial) {
    CParamStringArray store;
    ReferenceStore reference;
    std::vector<std::string> keys;
    if (make.Below(4) == 0) {
      const std::string body = make.Body();
      ASSERT_EQ(store.ReadBody(body.data(), static_cast<int>(body.size())), 1);
      reference.ReadBody(body.data(), static_cast<int>(body.size()));
    }
    make.SetManyKeys(make.Below(3) == 0);
    for (int step = make.Below(150); step >= 0; --step) {
      keys.push_back(make.Key());
      const std::string value = make.AnyLengthValue();
      ASSERT_EQ(store.SetData(keys.back().c_str(), value.c_str()), 1);
      reference.SetData(keys.back().c_str(), value.c_str());
    }
    ExpectSame(store, reference, keys);
    if (testing::Test::HasFailure()) FAIL() << "trial " << trial;
  }
}

TEST(StoreDifferential, SharedHeapAgreesWithTheReference) {
  for (unsigned seed = 2; seed < 5; ++seed) {
    CPrivateHeap heap(kPosHeapInitialSize, kPosHeapMaximumSize);
    RunTrials(seed, 100, &heap);
  }
}

}  // namespace
