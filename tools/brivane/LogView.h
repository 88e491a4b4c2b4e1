// SPDX-License-Identifier: MIT
// The diagnostic log file read back: its ring unrolled, oldest text first.
#ifndef BRIVANE_CLI_LOGVIEW_H
#define BRIVANE_CLI_LOGVIEW_H

#include <string>
#include <vector>

namespace brivane_cli {

// The lines of a log file given as its bytes, oldest first, in UTF-8 and
// each ended by LF: first the rest of the previous lap (the text after the
// newest text's NUL, up to its own NUL, less its first line when the ring
// cut into it), then the newest lap from the start of the file. Header lines
// are converted from code page 932; dump lines are kept as they are; stray
// bytes are shown as \xNN. `notes` gets one line for each odd thing about
// the file (its size, an offset beyond the text area). Throws only
// std::bad_alloc.
std::string UnrollLog(const std::string& bytes, std::vector<std::string>& notes);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_LOGVIEW_H
