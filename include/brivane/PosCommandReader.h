// SPDX-License-Identifier: MIT
// CPosCommandReader: the commands in protocol text that arrives in pieces,
// as from a socket.
//
// Feed the reader whatever bytes arrive and take what they decide, in text
// order: each command, and each stretch of the stream that yields none
// (noise, frames of unknown tags, openings never closed). Whatever way a
// stream is cut into pieces, the items are the same as for the whole text
// given at once, and they are those that the factory's walk finds: a frame
// is the first opening from where the last item ended whose nearest copy
// of its tag follows with a "#" between (see PosCommandCreate).
//
// When items come: an opening whose closing copy has not arrived may still
// swallow the commands after it, so the reader holds them until that
// opening is decided: its copy arrives, or it cannot close any more within
// the maximum frame (the bytes up to its "[" plus the maximum frame have
// arrived), or the stream finishes. So an item is delivered at most the
// maximum frame's worth of bytes after its opening "[". An opening not
// decided within the maximum frame gives no frame; the stretch that begins
// with it is skipped as too long. A NUL byte ends a text, as it ends the
// factory's text: what is open then resolves as at the end of a stream, and
// a new text begins after it.
//
// Linear and bounded: the work is linear in the stream's length however it
// is cut, and the reader holds at most the maximum frame plus the last piece
// fed of the stream's bytes, with a fraction of that for its records.
//
// One reader serves one stream and is used by one thread at a time;
// readers of different streams may run on different threads.
#ifndef BRIVANE_POSCOMMANDREADER_H
#define BRIVANE_POSCOMMANDREADER_H

#include <brivane/CString.h>
#include <brivane/Export.h>
#include <brivane/PosCommandBase.h>
#include <brivane/PrivateHeap.h>
#include <brivane/WinTypes.h>

#include <cstddef>

// The largest frame a reader takes unless told otherwise: 5 MiB, the most
// that a command's heap can hold.
const size_t kPosDefaultMaxFrame = kPosHeapMaximumSize;
// Skipped stretches carry at most this many of their first bytes.
const size_t kPosReaderExcerpt = 256;

// Why a stretch of the stream yields no command.
enum tagPosSkipReason {
  psrNoFrame,     // no frame starts in it: noise, or openings never closed
  psrUnknownTag,  // a frame whose tag names no command class
  psrNotCreated,  // a frame of a known class whose command could not be made
  psrTooLong,     // its first opening was not decided within the maximum frame
};

// What became of the first "[" of a stretch without a frame.
enum tagPosOpeningFate {
  pofNone,     // the stretch has no "["
  pofNoEnd,    // no "]" follows it
  pofNoClose,  // its tag never comes again
  pofNoHash,   // the next copy of its tag follows with no "#" between
  pofTooLong,  // not decided within the maximum frame
};

// One item of the stream: a command, or a stretch that yields none. Byte
// positions count from the start of the stream, `nEnd` exclusive.
struct CPosReaderItem {
  BOOL bCommand;              // nonzero for a command
  ULONGLONG nBegin;           // the first byte: a command's or frame's "[", or
  ULONGLONG nEnd;             // a stretch's first byte other than a blank
  CPosCommandBase* pCommand;  // the command, the caller's to PosCommandDelete
  tagPosSkipReason nReason;   // why a stretch yields no command
  tagPosOpeningFate nFirst;   // without a frame: what became of its first "["
  CString strTag;             // a skipped frame's tag, or the first "[" tag of a
                              // stretch without a frame, at most
                              // kPosReaderExcerpt bytes; "" when none
  CString strText;            // a skipped stretch's first bytes, at most
                              // kPosReaderExcerpt of them
};

// What Next found.
enum tagPosReaderStatus {
  prsItem,      // an item
  prsNeedMore,  // the bytes so far decide nothing more: feed more, or finish
  prsEnd,       // the stream is finished and every item taken
};

class BRIVANE_API CPosCommandReader {
 public:
  // A reader of frames up to `maxFrame` bytes (0: kPosDefaultMaxFrame).
  // Throws only std::bad_alloc.
  explicit CPosCommandReader(size_t maxFrame = 0);
  ~CPosCommandReader();
  CPosCommandReader(const CPosCommandReader&) = delete;
  CPosCommandReader& operator=(const CPosCommandReader&) = delete;

  // Takes the next `length` bytes of the stream (any bytes, NUL included);
  // `data` may be NULL when `length` is 0. Not after Finish. Throws only
  // std::bad_alloc, and then takes none of them.
  void Feed(const char* data, size_t length);
  // Marks the end of the stream: what is still open resolves as at the end
  // of a whole text.
  void Finish();
  // Starts a new stream (a new connection): positions count from 0 again,
  // and what was held is dropped, items not yet taken included.
  void Reset();

  // The next item, in stream order, into `item`; prsNeedMore or prsEnd when
  // there is none now. Commands are logged as the factory logs them. Throws
  // only std::bad_alloc; the reader then needs a Reset.
  tagPosReaderStatus Next(CPosReaderItem& item);

  // The bytes of the stream the reader holds now.
  size_t GetHeldBytes() const;
  // The maximum frame in force.
  size_t GetMaxFrame() const;

 private:
  class Impl;
  Impl* m_impl;
};

#endif  // BRIVANE_POSCOMMANDREADER_H
