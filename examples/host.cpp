// A small host program: reads protocol text from a file, walks it command by
// command as a point-of-sale or minilab program would, reads every field of
// each through its typed getter and writes each command back as text.
#include <brivane/Brivane.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// What a host does with a command it knows: typed getters, typed values.
void Handle(CPosCommandBase& command) {
  switch (command.GetClassType()) {
    case ctMiniLabStatus: {
      CMiniLabStatus& status = static_cast<CMiniLabStatus&>(command);
      const bool ready =
          static_cast<CPosYesNo::tagYesNo>(status.GetPrinterReady()) == CPosYesNo::Yes;
      const SYSTEMTIME at = status.GetStatusDate();
      std::printf("  -> store %lu, printer %s on %04d-%02d-%02d\n",
                  static_cast<unsigned long>(static_cast<DWORD>(status.GetStoreNumber())),
                  ready ? "ready" : "not ready", at.wYear, at.wMonth, at.wDay);
      break;
    }
    case ctAscRequestClickCounts: {
      CAscRequestClickCounts& counts = static_cast<CAscRequestClickCounts&>(command);
      for (int i = 1; i <= counts.GetMaxNumCount(); ++i)
        std::printf("  -> %s: %llu clicks\n",
                    static_cast<CString>(counts.GetProductOutput(i)).c_str(),
                    static_cast<unsigned long long>(static_cast<ULONGLONG>(counts.GetCount(i))));
      break;
    }
    default: break;
  }
}

// Every field of the command's class, through the schema's typed getters.
void PrintFields(CPosCommandBase& command) {
  const CPosCommandSchema* schema = PosCommandGetSchema(command.GetClassType());
  for (int i = 0; i < schema->nFieldCount; ++i) {
    const CPosFieldInfo& field = schema->pFields[i];
    const int items = field.bIndexed ? field.pfnCount(command) : 0;
    for (int index = field.bIndexed ? 1 : 0; index <= items; ++index) {
      const CString key = field.GetKey(index);
      try {
        CString text;
        const bool empty = field.pfnGet(command, index, text) != 0;
        std::printf("    %-28s %s\n", key.c_str(), empty ? "(empty)" : text.c_str());
      } catch (const CPosFindException&) {
        std::printf("    %-28s (missing)\n", key.c_str());
      } catch (const CTypeChangeException& e) {
        std::printf("    %-28s error: \"%s\" is not a %s in %s..%s\n", key.c_str(),
                    e.m_strData.c_str(), e.m_strType.c_str(), e.m_strMin.c_str(),
                    e.m_strMax.c_str());
      } catch (const CTagFindException& e) {
        std::printf("    %-28s error: \"%s\" is not a %s\n", key.c_str(), e.m_strData.c_str(),
                    e.m_strClass.c_str());
      }
    }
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
