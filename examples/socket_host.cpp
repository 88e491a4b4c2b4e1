// SPDX-License-Identifier: MIT
// A host on a live connection: connects to a peer over TCP, feeds whatever
// arrives to a CPosCommandReader, and takes the commands out as they are
// decided, however the peer's writes were cut. Each CQuitProcess is answered
// with a CAscQuitProcess for the same sequence number; text that yields no
// command is logged and passed over. When the peer closes, what is still
// open is settled and the host ends.
//
// Usage: socket_host HOST PORT
#include <brivane/Brivane.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// A connected socket to `host`:`port`, or -1.
int Connect(const char* host, const char* port) {
  addrinfo hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* addresses = nullptr;
  if (getaddrinfo(host, port, &hints, &addresses) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = addresses; a && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (fd >= 0 && connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(addresses);
  return fd;
}

// Sends the whole command as protocol text; false when the connection broke.
bool Send(int fd, CPosCommandBase& command) {
  // SaveMem with no buffer gives the size, NUL included.
  std::string text(static_cast<size_t>(command.SaveMem(nullptr, 0)), '\0');
  command.SaveMem(&text[0], static_cast<unsigned>(text.size()));
  text.pop_back();
  for (size_t sent = 0; sent < text.size();) {
    const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// The answer to a quit: the same version and sequence number, and success.
bool AnswerQuit(int fd, CQuitProcess& quit) {
  CPosCommandPtr<CAscQuitProcess> answer(
      static_cast<CAscQuitProcess*>(PosCommandCreate(ctAscQuitProcess)));
  try {
    answer->PutVersionOfCommand(quit.GetVersionOfCommand());
    answer->PutSequenceNumber(quit.GetSequenceNumber());
  } catch (const CPosFindException& e) {
    std::printf("  quit without %s: answered without it\n", e.m_strKey.c_str());
  } catch (const CTypeChangeException& e) {
    std::printf("  quit with a bad %s \"%s\": answered without it\n", e.m_strKey.c_str(),
                e.m_strData.c_str());
  }
  answer->PutResult(CPosResult(CPosResult::Success));
  return Send(fd, *answer);
}

// "bytes FIRST-LAST" of an item, counted from the start of the connection.
std::string Where(const CPosReaderItem& item) {
  return "bytes " + std::to_string(item.nBegin) + "-" + std::to_string(item.nEnd - 1);
}

// Handles one item of the stream; false when the connection broke.
bool Handle(int fd, CPosReaderItem& item) {
  if (!item.bCommand) {
    std::printf("%s skipped (reason %d): \"%s\"\n", Where(item).c_str(),
                static_cast<int>(item.nReason), item.strText.c_str());
    return true;
  }
  CPosCommandPtr<> command(item.pCommand);
  std::printf("%s: %s\n", Where(item).c_str(), command->GetTagKey());
  if (command->GetClassType() != ctQuitProcess) return true;
  std::printf("  answered with [AscQuitProcess]\n");
  return AnswerQuit(fd, static_cast<CQuitProcess&>(*command));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s HOST PORT\n", argv[0]);
    return 2;
  }
  const int fd = Connect(argv[1], argv[2]);
  if (fd < 0) {
    std::fprintf(stderr, "%s: cannot connect to %s port %s\n", argv[0], argv[1], argv[2]);
    return 2;
  }
  CPosCommandReader reader;
  CPosReaderItem item;
  char buffer[4096];
  bool connected = true;
  while (connected) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n > 0) {
      reader.Feed(buffer, static_cast<size_t>(n));
    } else {
      // The peer closed (or the connection broke): what is open settles.
      reader.Finish();
      connected = false;
    }
    while (reader.Next(item) == prsItem) connected = Handle(fd, item) && connected;
  }
  close(fd);
  std::printf("connection closed\n");
  return 0;
}
