// SPDX-License-Identifier: MIT
// A small host program: reads protocol text from a file, walks it command by
// command as a point-of-sale or minilab program would, reads every field of
// each through its typed getter and writes each command back as text.
//
// Every text comes from the peer, so any getter may throw: the key may be
// missing, or its text may be one the field's type rejects. And an indexed
// field is walked by the indexes actually stored (GetIndexes...), never from
// 1 to GetMaxNum...: that is only the highest index the peer sent, and a
// single "Count2147483647=5" would make such a loop run 2^31 times over
// missing items.
#include <brivane/Brivane.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Runs `read`, which calls getters, and returns "" when it went through, else
// what a getter threw for a missing or unreadable field, in words. These four
// are all that the getters throw for a field's sake.
template <class Read>
std::string Failure(Read read) {
  try {
    read();
    return std::string();
  } catch (const CPosFindException& e) {
    return std::string(e.m_strKey.c_str()) + " is missing";
  } catch (const CTypeChangeException& e) {
    return std::string(e.m_strKey.c_str()) + ": \"" + e.m_strData.c_str() + "\" is not a " +
           e.m_strType.c_str() + " in " + e.m_strMin.c_str() + ".." + e.m_strMax.c_str();
  } catch (const CTagFindException& e) {
    return std::string(e.m_strKey.c_str()) + ": \"" + e.m_strData.c_str() + "\" is not a " +
           e.m_strClass.c_str();
  } catch (const CGetNullData& e) {
    return std::string("an empty ") + e.m_strClass.c_str() + " has no value";
  }
}

// What a host does with a command it knows: typed getters, typed values.
void Handle(CPosCommandBase& command) {
  switch (command.GetClassType()) {
    case ctMiniLabStatus: {
      CMiniLabStatus& status = static_cast<CMiniLabStatus&>(command);
      const std::string failure = Failure([&status] {
        const DWORD store = status.GetStoreNumber();
        const bool ready =
            static_cast<CPosYesNo::tagYesNo>(status.GetPrinterReady()) == CPosYesNo::Yes;
        const SYSTEMTIME at = status.GetStatusDate();
        std::printf("  -> store %lu, printer %s on %04d-%02d-%02d\n",
                    static_cast<unsigned long>(store), ready ? "ready" : "not ready", at.wYear,
                    at.wMonth, at.wDay);
      });
      if (!failure.empty()) std::printf("  -> status not read: %s\n", failure.c_str());
      break;
    }
    case ctAscRequestClickCounts: {
      CAscRequestClickCounts& counts = static_cast<CAscRequestClickCounts&>(command);
      // The items stored, in index order; an item may still lack its
      // product output, or hold a text its type rejects.
      for (const int i : counts.GetIndexesCount()) {
        const std::string failure = Failure([&counts, i] {
          const ULONGLONG clicks = counts.GetCount(i);
          const CString product = counts.GetProductOutput(i);
          std::printf("  -> %s: %llu clicks\n", product.c_str(),
                      static_cast<unsigned long long>(clicks));
        });
        if (!failure.empty()) std::printf("  -> item %d not read: %s\n", i, failure.c_str());
      }
      break;
    }
    default: break;
  }
}

// One field, or one item of an indexed field, through the schema's getter.
void PrintField(CPosCommandBase& command, const CPosFieldInfo& field, int index) {
  CString text;
  bool empty = false;
  const std::string failure = Failure([&] { empty = field.pfnGet(command, index, text) != 0; });
  const std::string shown = !failure.empty() ? "error: " + failure
                            : empty          ? "(empty)"
                                             : text.c_str();
  std::printf("    %-28s %s\n", field.GetKey(index).c_str(), shown.c_str());
}

// Every field of the command's class: each plain field, and the items that
// are there of each indexed field.
void PrintFields(CPosCommandBase& command) {
  const CPosCommandSchema* schema = PosCommandGetSchema(command.GetClassType());
  for (int i = 0; i < schema->nFieldCount; ++i) {
    const CPosFieldInfo& field = schema->pFields[i];
    if (!field.bIndexed) {
      PrintField(command, field, 0);
      continue;
    }
    for (const int index : field.pfnIndexes(command)) PrintField(command, field, index);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 2;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  int offset = 0;
  int count = 0;
  while (CPosCommandBase* command = PosCommandCreate(text.c_str(), offset)) {
    ++count;
    const CPosCommandSchema* schema = PosCommandGetSchema(command->GetClassType());
    std::printf("%s %s (type %d), ends at byte %d\n", schema->pszClass, command->GetTagKey(),
                static_cast<int>(command->GetClassType()), offset);
    PrintFields(*command);
    Handle(*command);
    // Ask for the size first, then write into a buffer of exactly that size.
    std::string written(static_cast<size_t>(command->SaveMem(nullptr, 0)), '\0');
    command->SaveMem(&written[0], static_cast<unsigned>(written.size()));
    written.pop_back();  // the NUL
    std::printf("  %s", written.c_str());
    PosCommandDelete(command);
  }
  std::printf("%d commands\n", count);
  return count > 0 ? 0 : 1;
}
