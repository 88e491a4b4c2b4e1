// Where a host walking a text with PosCommandCreate meets its frames.
//
// A host calls the factory again from the end of each command. Each call
// searches forward from there, and an opening tag that has no copy later in
// the text makes that search run to the text's end, so on hostile text the
// walk as a whole grows with the square of the text. The decoder must stay
// linear whatever it reads, so this scanner settles every "[" of a text in
// one backward pass and the decoder then asks the factory only at the
// opening that it will take: the factory, starting there, finds that frame
// at once and makes the command, so the commands are still the factory's.
#ifndef BRIVANE_CLI_FRAMESCAN_H
#define BRIVANE_CLI_FRAMESCAN_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace brivane_cli {

// What the factory makes of an opening "[" when its search reaches it.
enum class Opening : uint8_t {
  kNone,     // not a "["
  kFrame,    // starts a frame: its closing tag follows with a "#" before it
  kNoEnd,    // no "]" after it: the search ends here
  kNoClose,  // its tag never appears again
  kNoHash,   // the next copy of its tag has no "#" before it
};

class FrameScan {
 public:
  // Settles every "[" of the `length` bytes at `text`, which hold no NUL
  // and are followed by one (text[length] == '\0'). The text must outlive
  // the scan. Throws only std::bad_alloc.
  FrameScan(const char* text, size_t length);

  // The first "[" at or after `from` that starts a frame; false when none.
  bool NextFrame(size_t from, size_t& open) const;
  // What the factory makes of the byte at `pos`.
  Opening At(size_t pos) const { return static_cast<Opening>(m_codes[pos]); }
  // One past the closing tag's "]" of the frame that starts at `open`
  // (At(open) must be kFrame).
  size_t FrameEnd(size_t open) const;
  // The tag that starts at `open` with its brackets, or the rest of the
  // text when it has no "]".
  std::string TagAt(size_t open) const;

 private:
  const char* m_text;
  size_t m_length;
  std::vector<uint8_t> m_codes;
};

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_FRAMESCAN_H
