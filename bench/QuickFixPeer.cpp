// SPDX-License-Identifier: MIT
#include "QuickFixPeer.h"

#include <quickfix/Message.h>

#include <cstdio>

namespace brivane_bench {

std::string MakeFixMessage(const std::vector<std::string>& values) {
  std::string body = "35=D\001";
  for (size_t i = 0; i < values.size(); ++i)
    body += std::to_string(5001 + i) + "=" + values[i] + "\001";
  // BodyLength counts the bytes from MsgType through the last body field's SOH, so it is taken
  // from body alone before the header goes in front.
  std::string message = "8=FIX.4.4\0019=" + std::to_string(body.size()) + "\001" + body;
  unsigned sum = 0;
  for (unsigned char c : message) sum += c;
  char trailer[16];
  // CheckSum is the byte sum of everything before "10=", modulo 256, in three digits: a sum of
  // 1234 gives 210, written "10=210".
  std::snprintf(trailer, sizeof trailer, "10=%03u\001", sum % 256);
  return message + trailer;
}

size_t ParseFixMessage(const std::string& message) {
  FIX::Message parsed(message, false);
  return static_cast<size_t>(parsed.totalFields());
}

}  // namespace brivane_bench
