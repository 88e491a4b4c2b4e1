// SPDX-License-Identifier: MIT
// The C interface's walks: brv_scan over a whole text, and the stream
// reader.
#include <brivane/PosCommandReader.h>
#include <brivane/brivane_c.h>

#include <cstring>
#include <string>

#include "capi/Errors.h"
#include "capi/Handles.h"
#include "wire/Walker.h"

// A reader and the record it hands out for a skipped stretch.
struct brv_reader {
  // max_frame goes straight to the CPosCommandReader.
  explicit brv_reader(size_t maxFrame) : reader(maxFrame) {}
  CPosCommandReader reader;
  // The record brv_reader_next hands out for a skipped stretch. skip.tag points into tag, so both
  // are overwritten by the next skip on this reader and end when it is freed.
  brv_skip skip{};
  std::string tag;
  // Set by brv_reader_finish. While it is set, brv_reader_feed refuses data until brv_reader_reset
  // clears it.
  bool finished = false;
};

namespace brivane {
namespace capi {
namespace {

// The walk's records may take as much as a reader's of the same frame.
const size_t kScanBudget = 64 * 1024 + kPosDefaultMaxFrame + kPosDefaultMaxFrame / 2;
// brv_scan reads the text in growing pieces, no further than its item needs.
const size_t kFirstPiece = 4096;

// Any reason not named here, no-frame included, reads as "no-frame".
const char* ReasonName(tagPosSkipReason reason) {
  switch (reason) {
    case psrUnknownTag: return "unknown-tag";
    case psrNotCreated: return "not-created";
    case psrTooLong: return "too-long";
    default: return "no-frame";
  }
}

// Fills `skip` (and `tag`, which it points into) from a skipped stretch.
void Describe(const CPosReaderItem& item, brv_skip& skip, std::string& tag) {
  // Only unknown-tag and not-created stretches had a frame to take a tag from. Other reasons get
  // "".
  const bool frame = item.nReason == psrUnknownTag || item.nReason == psrNotCreated;
  tag = frame ? std::string(item.strTag.c_str(), static_cast<size_t>(item.strTag.GetLength()))
              : std::string();
  skip.begin = item.nBegin;
  skip.end = item.nEnd;
  skip.reason = ReasonName(item.nReason);
  skip.tag = tag.c_str();
}

// Hands out an item: a command, or a skipped stretch described in `skip`.
brv_status Deliver(CPosReaderItem& item, brv_command** command, const brv_skip** skipped,
                   brv_skip& skip, std::string& tag) {
  if (item.bCommand) {
    *command = Wrap(item.pCommand);
    return BRV_OK;
  }
  Describe(item, skip, tag);
  *skipped = &skip;
  return Fail(BRV_SKIPPED, "bytes " + std::to_string(item.nBegin) + " to " +
                               std::to_string(item.nEnd) + " yield no command (" + skip.reason +
                               ")");
}

// Runs `step` on `reader`, or fails as `function` given no reader.
template <class Step>
brv_status OnReader(const char* function, brv_reader* reader, Step step) {
  // The step returns nothing, so any failure it has must come as an exception, which Guard turns
  // into a status.
  return Guard([&] {
    if (!reader) return FailNull(function, "reader");
    step(*reader);
    return BRV_OK;
  });
}

// This thread's record for brv_scan's skipped stretches.
thread_local brv_skip t_skip;
// brv_scan's skip record is per thread. A *skipped from brv_scan holds until the next skip on the
// same thread.
thread_local std::string t_skipTag;

}  // namespace
}  // namespace capi
}  // namespace brivane

using brivane::capi::Fail;
using brivane::capi::Guard;
using brivane::capi::Require;

brv_status brv_scan(const char* text, size_t length, size_t* offset, brv_command** out,
                    const brv_skip** skipped) {
  if (out) *out = nullptr;
  if (skipped) *skipped = nullptr;
  return Guard([&] {
    const brv_status given = Require(
        "brv_scan", {{"text", text}, {"offset", offset}, {"out", out}, {"skipped", skipped}});
    if (given != BRV_OK) return given;
    if (*offset > length)
      return Fail(BRV_BAD_ARGUMENT, "brv_scan: offset " + std::to_string(*offset) +
                                        " lies beyond the text's " + std::to_string(length) +
                                        " bytes");
    // Each call builds a fresh walker at *offset and keeps nothing between calls. The caller
    // resumes through *offset.
    brivane::Walker walker(kPosDefaultMaxFrame, brivane::capi::kScanBudget);
    walker.Reset(*offset);
    // end is as far as the walker may look. It starts at the offset, so unless the text is already
    // used up, the first Next sees no bytes and asks for more.
    size_t end = *offset;
    bool finished = end == length;
    CPosReaderItem item;
    // The view grows by 4096, then 8192 and so on, capped at the text's end. For example, offset 0
    // and length 10000 look at 0, then 4096, then all 10000 bytes, which is marked finished.
    for (size_t piece = brivane::capi::kFirstPiece;; piece *= 2) {
      const brivane::TextView view{text, 0, end, finished};
      const brivane::Walker::Step step = walker.Next(view, item);
      if (step == brivane::Walker::Step::kEnd)
        return Fail(BRV_INCOMPLETE, "nothing but blanks from offset " + std::to_string(*offset));
      if (step == brivane::Walker::Step::kItem) break;
      const size_t more = piece < length - end ? piece : length - end;
      // A NUL inside the new piece ends the text there and marks it finished, so bytes after the
      // first NUL are never read.
      const void* nul = std::memchr(text + end, '\0', more);
      end = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : end + more;
      finished = nul || end == length;
    }
    *offset = static_cast<size_t>(item.nEnd);
    return brivane::capi::Deliver(item, out, skipped, brivane::capi::t_skip,
                                  brivane::capi::t_skipTag);
  });
}

brv_status brv_reader_new(size_t max_frame, brv_reader** out) {
  if (out) *out = nullptr;
  return Guard([&] {
    if (!out) return brivane::capi::FailNull("brv_reader_new", "out");
    *out = new brv_reader(max_frame);
    return BRV_OK;
  });
}

brv_status brv_reader_feed(brv_reader* reader, const char* data, size_t n) {
  return Guard([&] {
    if (!reader) return brivane::capi::FailNull("brv_reader_feed", "reader");
    // NULL data is accepted with n 0.
    if (!data && n > 0) return brivane::capi::FailNull("brv_reader_feed", "data");
    if (reader->finished) return Fail(BRV_BAD_ARGUMENT, "brv_reader_feed: the stream was finished");
    reader->reader.Feed(data, n);
    return BRV_OK;
  });
}

brv_status brv_reader_next(brv_reader* reader, brv_command** command, const brv_skip** skipped) {
  if (command) *command = nullptr;
  if (skipped) *skipped = nullptr;
  return Guard([&] {
    const brv_status given = Require(
        "brv_reader_next", {{"reader", reader}, {"command", command}, {"skipped", skipped}});
    if (given != BRV_OK) return given;
    CPosReaderItem item;
    // prsNeedMore asks for more feeding. prsEnd comes after finish, once every item is taken. Both
    // give BRV_INCOMPLETE, told apart only by the message.
    switch (reader->reader.Next(item)) {
      case prsItem:
        return brivane::capi::Deliver(item, command, skipped, reader->skip, reader->tag);
      case prsNeedMore: return Fail(BRV_INCOMPLETE, "the bytes so far decide no more items");
      case prsEnd: break;
    }
    return Fail(BRV_INCOMPLETE, "the stream is finished and every item taken");
  });
}

brv_status brv_reader_finish(brv_reader* reader) {
  return brivane::capi::OnReader("brv_reader_finish", reader, [](brv_reader& r) {
    r.finished = true;
    r.reader.Finish();
  });
}

brv_status brv_reader_reset(brv_reader* reader) {
  return brivane::capi::OnReader("brv_reader_reset", reader, [](brv_reader& r) {
    r.finished = false;
    r.reader.Reset();
  });
}

// Deleting NULL does nothing, so a NULL reader is accepted.
void brv_reader_free(brv_reader* reader) { delete reader; }
