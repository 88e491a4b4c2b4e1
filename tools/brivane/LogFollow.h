// SPDX-License-Identifier: MIT
// A diagnostic log followed as its process writes it: each look at the file
// gives the text written since the last look, through the ring's wrap.
#ifndef BRIVANE_CLI_LOGFOLLOW_H
#define BRIVANE_CLI_LOGFOLLOW_H

#include <cstddef>
#include <string>

namespace brivane_cli {

// Compares each look at a log file with the one before. Between two looks
// the writer may have wrapped once: the new text is then the end of the old
// lap and the start of the new one. When it wrote more than the ring holds,
// older entries are gone; the whole ring is then new, and `lost` says so.
class LogFollower {
 public:
  // Starts from `file` (the bytes of the whole log file): what it holds
  // counts as seen.
  explicit LogFollower(const std::string& file);

  // The lines written since the last look, oldest first, in UTF-8 and each
  // ended by LF, as 'brivane log' shows them; "" when nothing is new.
  // `lost` is set when more than the ring holds was written since the last
  // look. A look that caught a piece half copied (a NUL inside the new
  // text) gives "" and is taken up again at the next look, up to a few
  // times. Throws only std::bad_alloc.
  std::string Next(const std::string& file, bool& lost);

 private:
  // The new text of `view` (a whole file) when its writer has not gone
  // round more than once since the last look; false when it has.
  bool NewText(const std::string& view, size_t end, std::string& text) const;
  // Whether `view` holds the same bytes as the last look in [from, to).
  bool Unchanged(const std::string& view, size_t from, size_t to) const;

  std::string m_text;   // the text area at the last look
  size_t m_end;         // where the newest text ended then
  int m_unsettled = 0;  // looks in a row that caught a piece half copied
};

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_LOGFOLLOW_H
