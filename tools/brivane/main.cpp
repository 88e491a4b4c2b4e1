// The brivane command-line tool; everything but the entry point lives in
// the brivane_tool_core library.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "Commands.h"

namespace {

// A standard descriptor that is closed when the tool starts must stay
// unusable. Otherwise the next file opened takes its number, and the library
// opens its log as it loads: the report would be written into the log and
// called a success. So each closed one is held by /dev/null opened the wrong
// way round, and using it fails as it would have, with EBADF. The lowest
// free number is taken, which is the one closed, since those below it are
// open by then.
void HoldClosedStandardDescriptors() {
  const int wrongWay[] = {O_WRONLY, O_RDONLY, O_RDONLY};  // for 0, 1 and 2
  for (int fd = 0; fd < 3; ++fd)
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", wrongWay[fd]);
}

#if defined(__ELF__)
// Run before the initialisers of the shared libraries, the log's among them.
__attribute__((section(".preinit_array"),
               used)) void (*holdBeforeLibraries)() = HoldClosedStandardDescriptors;
#endif

}  // namespace

int main(int argc, char** argv) {
#if !defined(__ELF__)
  HoldClosedStandardDescriptors();
#endif
  return brivane_cli::RunTool(argc, argv);
}
