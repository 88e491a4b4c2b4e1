// SPDX-License-Identifier: MIT
// Writes a diagnostic log file whose ring has wrapped, laid out as the
// library lays its file out, with fixed time stamps so that what the tool
// shows of it can be compared byte for byte.
//
// Usage: make_log_fixture FILE
#include <brivane/PosLog.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RingImage.h"
#include "log/Messages.h"

namespace {

std::string Header(int entry, const char* source, int line, const std::string& message) {
  char head[64];
  std::snprintf(head, sizeof head, "12 %02d:%02d:%02d.%03d[%s][%4d] ", 9 + entry / 3600,
                entry / 60 % 60, entry % 60, (entry * 37) % 1000, source, line);
  return head + message + "\r\n";
}

std::vector<std::string> DumpLines(const std::string& data) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < data.size(); at += 16) {
    std::string hex, shown;
    for (size_t i = at; i < data.size() && i < at + 16; ++i) {
      const unsigned char c = static_cast<unsigned char>(data[i]);
      char byte[4];
      std::snprintf(byte, sizeof byte, "%02X ", c);
      hex += byte;
      shown += (c >= 0x20 && c <= 0x7E) ? static_cast<char>(c) : '.';
    }
    char line[128];
    std::snprintf(line, sizeof line, "\t%-49s %s\r\n", hex.c_str(), shown.c_str());
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_log_fixture FILE\n");
    return 2;
  }
  using namespace brivane::messages;
  brivane_cli_test::RingImage ring;
  // Parsed commands, with the frame dumped, until the ring has gone round
  // once and a little more; every seventh an unknown tag whose text holds a
  // byte that is not code page 932.
  for (int entry = 0; entry < 421; ++entry) {
    if (entry % 7 == 6) {
      ring.Append(
          Header(entry, "PosCommandCreate.cpp", 102, std::string(kMsgUnknownTag) + "[Fo\xFFo]"));
      continue;
    }
    const std::string tag = "[QuitProcess]";
    const std::string frame =
        tag + "#VersionOfCommand=1#SequenceNumber=" + std::to_string(entry + 1) + "#" + tag;
    ring.Append(Header(entry, "PosCommandCreate.cpp", 108, kMsgParseStart + tag));
    for (const std::string& line : DumpLines(frame)) ring.Append(line);
    ring.Append(Header(entry, "PosCommandCreate.cpp", 128, kMsgParseDone + tag));
  }
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 1;
  const std::string& bytes = ring.Bytes();
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
