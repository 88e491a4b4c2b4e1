// SPDX-License-Identifier: MIT
#include "LogView.h"

#include <brivane/PosLog.h>

#include <algorithm>
#include <cstdint>

#include "Text.h"

namespace brivane_cli {
namespace {

// The file: a text area, then the little-endian offset of the NUL that ends
// the newest text.
const size_t kFileSize = kPosLogFileSize;
const size_t kTextArea = kPosLogTextSize;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }

// Whether `text` starts with a whole line: a header "dd hh:mm:ss.mmm[" or a
// dump line "\tXX ". A line that the ring cut starts anywhere else.
bool StartsLine(const std::string& text) {
  static const char kHeader[] = "00 00:00:00.000[";
  if (text.size() >= sizeof kHeader - 1) {
    bool header = true;
    for (size_t i = 0; i + 1 < sizeof kHeader && header; ++i)
      header = kHeader[i] == '0' ? IsDigit(text[i]) : text[i] == kHeader[i];
    if (header) return true;
  }
  return text.size() >= 4 && text[0] == '\t' && IsHex(text[1]) && IsHex(text[2]) && text[3] == ' ';
}

void AppendLines(const std::string& text, std::string& out) {
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    const size_t next = end == std::string::npos ? text.size() : end + 2;
    if (end == std::string::npos) end = text.size();
    out += ShowCp932(text.substr(start, end - start), true) + "\n";
    start = next;
  }
}

}  // namespace

std::string UnrollLog(const std::string& bytes, std::vector<std::string>& notes) {
  if (bytes.size() != kFileSize)
    notes.push_back("the file is " + std::to_string(bytes.size()) + " bytes long, not " +
                    std::to_string(kFileSize) + "; it is read as a log would map it");
  std::string view = bytes.substr(0, kFileSize);
  view.resize(kFileSize, '\0');
  const uint32_t offset = PosLogGetOffset(reinterpret_cast<const unsigned char*>(view.data()));
  size_t newest = offset;
  const bool beyond = newest >= kTextArea;
  if (beyond) {
    notes.push_back("its write offset " + std::to_string(offset) + " lies beyond the text area");
    newest = kTextArea;
  }

  std::string out;
  // The previous lap runs from after the newest NUL to the next NUL.
  if (newest + 1 < kTextArea) {
    const size_t start = newest + 1;
    const size_t end = std::min(view.find('\0', start), kTextArea);
    std::string older = view.substr(start, end - start);
    if (!older.empty() && !StartsLine(older)) {
      const size_t eol = older.find("\r\n");
      const size_t cut = eol == std::string::npos ? older.size() : eol + 2;
      out += "[" + std::to_string(cut) + " bytes of an entry that the ring overwrote left out]\n";
      older.erase(0, cut);
    }
    AppendLines(older, out);
  }
  // The newest lap, from the start of the text area; a sound file has no
  // NUL before the newest one.
  const size_t nul = view.find('\0');
  if (nul < newest) {
    if (!beyond)
      notes.push_back("a NUL at byte " + std::to_string(nul) + " cuts the newest text short");
    newest = nul;
  }
  AppendLines(view.substr(0, newest), out);
  return out;
}

}  // namespace brivane_cli
