// SPDX-License-Identifier: MIT
#include "Walk.h"

#include <brivane/PosCommandCreate.h>

namespace brivane_cli {
namespace {

SkipKind KindOf(tagPosSkipReason reason) {
  switch (reason) {
    case psrUnknownTag: return SkipKind::kUnknownTag;
    case psrNotCreated: return SkipKind::kNotCreated;
    case psrTooLong: return SkipKind::kTooLong;
    // Every reason not listed maps to kNoFrame.
    default: return SkipKind::kNoFrame;
  }
}

FirstOpening OpeningOf(tagPosOpeningFate fate) {
  switch (fate) {
    case pofNoEnd: return FirstOpening::kNoEnd;
    case pofNoClose: return FirstOpening::kNoClose;
    case pofNoHash: return FirstOpening::kNoHash;
    case pofTooLong: return FirstOpening::kTooLong;
    // Every other fate maps to kNone.
    default: return FirstOpening::kNone;
  }
}

std::string Bytes(const CString& text) {
  // The copy uses GetLength, so NUL bytes inside the text are kept.
  return std::string(text.c_str(), static_cast<size_t>(text.GetLength()));
}

}  // namespace

void StreamWalk::Feed(const char* data, size_t length) {
  m_reader.Feed(data, length);
  Report();
}

void StreamWalk::Finish() {
  m_reader.Finish();
  Report();
}

void StreamWalk::Report() {
  CPosReaderItem item;
  // Drains every item the reader has decided so far, stopping at the first result other than
  // prsItem. Feed and Finish both end here.
  while (m_reader.Next(item) == prsItem) {
    if (item.bCommand) {
      // The command is held only for this iteration, so the handler may use it just during
      // OnCommand, as WalkHandler states.
      CPosCommandPtr<> command(item.pCommand);
      m_handler.OnCommand(*command, item.nBegin, item.nEnd - item.nBegin);
      continue;
    }
    // nEnd - nBegin gives the stretch's length.
    m_handler.OnSkipped(SkippedStretch{item.nBegin, item.nEnd - item.nBegin, KindOf(item.nReason),
                                       Bytes(item.strTag), OpeningOf(item.nFirst),
                                       Bytes(item.strText)});
  }
}

}  // namespace brivane_cli
