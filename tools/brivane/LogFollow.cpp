// SPDX-License-Identifier: MIT
#include "LogFollow.h"

#include <brivane/PosLog.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "LogView.h"
#include "Text.h"

namespace brivane_cli {
namespace {

// A half-copied piece is waited for at most this many looks.
const int kSettleLooks = 3;

// `file` as a log maps it: exactly the file's size, zeros where it is short.
std::string View(const std::string& file) {
  std::string view = file.substr(0, kPosLogFileSize);
  view.resize(kPosLogFileSize, '\0');
  return view;
}

// Where the newest text ends; an offset beyond the text area sends the next
// piece to the start, as if the text ended there.
size_t EndOf(const std::string& view) {
  const unsigned offset = PosLogGetOffset(reinterpret_cast<const unsigned char*>(view.data()));
  return std::min<size_t>(offset, kPosLogTextSize);
}

// Log text (CR LF lines) as the tool shows it: UTF-8, one LF per line.
std::string ShowLines(const std::string& text) {
  std::string shown;
  size_t start = 0;
  while (start < text.size()) {
    const size_t lf = text.find("\r\n", start);
    const size_t stop = lf == std::string::npos ? text.size() : lf;
    shown += ShowCp932(text.substr(start, stop - start), true);
    shown += '\n';
    start = lf == std::string::npos ? text.size() : lf + 2;
  }
  return shown;
}

}  // namespace

LogFollower::LogFollower(const std::string& file) {
  const std::string view = View(file);
  m_end = EndOf(view);
  m_text = view.substr(0, kPosLogTextSize);
}

bool LogFollower::Unchanged(const std::string& view, size_t from, size_t to) const {
  return from >= to || std::memcmp(view.data() + from, m_text.data() + from, to - from) == 0;
}

bool LogFollower::NewText(const std::string& view, size_t end, std::string& text) const {
  if (end >= m_end) {
    // Unless the writer went round and on past where it was, the text before
    // the last end is as it was.
    if (!Unchanged(view, 0, m_end)) return false;
    text = view.substr(m_end, end - m_end);
    return true;
  }
  // Wrapped once: the old lap went on from the last end to its NUL, and the
  // new one stops short of the last end, leaving what lies between alone.
  if (!Unchanged(view, end + 1, m_end)) return false;
  const size_t lapEnd = std::min(view.find('\0', m_end), size_t{kPosLogTextSize});
  text = view.substr(m_end, lapEnd - m_end) + view.substr(0, end);
  return true;
}

std::string LogFollower::Next(const std::string& file, bool& lost) {
  const std::string view = View(file);
  const size_t end = EndOf(view);
  std::string text;
  lost = !NewText(view, end, text);
  const bool halfCopied =
      text.find('\0') != std::string::npos || (end < kPosLogTextSize && view[end] != '\0');
  if (!lost && halfCopied && ++m_unsettled < kSettleLooks) return "";
  m_unsettled = 0;
  m_end = end;
  m_text = view.substr(0, kPosLogTextSize);
  if (!lost) return ShowLines(text);
  std::vector<std::string> notes;  // about the file's shape, said when it was first read
  return UnrollLog(file, notes);
}

}  // namespace brivane_cli
