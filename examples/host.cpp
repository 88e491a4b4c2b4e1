// A small host program: reads protocol text from a file, walks it command by
// command as a point-of-sale or minilab program would, prints what it found
// and writes each command back as protocol text.
#include <brivane/Brivane.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const char* ClassName(tagClassType type) {
#define BRIVANE_CLASS_NAME(Class, ct, tag) #Class,
  static const char* const names[] = {BRIVANE_COMMAND_CLASSES(BRIVANE_CLASS_NAME)};
#undef BRIVANE_CLASS_NAME
  return type >= 0 && type < kPosCommandClassCount ? names[type] : "?";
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
    std::printf("%-28s %-30s type %2d, %d parameters, ends at byte %d\n",
                ClassName(command->GetClassType()), command->GetTagKey(),
                static_cast<int>(command->GetClassType()), command->GetParams().GetSize(), offset);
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
