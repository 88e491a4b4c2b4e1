// SPDX-License-Identifier: MIT
#include <brivane/PosCommandCreate.h>

#include <brivane/Commands.h>

#include <climits>
#include <cstring>
#include <new>

#include "log/Messages.h"
#include "log/PosLogFile.h"
#include "text/Cp932.h"
#include "wire/Factory.h"
#include "wire/FrameSearch.h"

namespace {

// One registry entry: the three class statics, in the order the table gives.
struct RegistryEntry {
  // Returns the tag key that FindEntry compares against the frame's opening tag, with its length
  // measured once in tagLengths.
  const char* (*getTagKey)();
  tagClassType (*getClassType)();
  CPosCommandBase* (*create)();
};

#define BRIVANE_REGISTRY_ENTRY(Class, ct, tag) \
  {&Class::GetTagKeyS, &Class::GetClassTypeS, &Class::GetCreateCommand},
// One entry per class of the command list, in its order; FindEntry and PosCommandCreate(type)
// return the first entry that matches, so order settles duplicates.
const RegistryEntry kRegistry[] = {BRIVANE_COMMAND_CLASSES(BRIVANE_REGISTRY_ENTRY)};
#undef BRIVANE_REGISTRY_ENTRY

constexpr char kSourceFile[] = "PosCommandCreate.cpp";

// The tag of the frame being read, as the log shows it behind the message.
struct Tag {
  // Not NUL-terminated: `length` bytes from the "[" through the opening "]".
  const char* text;
  size_t length;
};

// The entries the factory writes, each under the line number that the log
// has always shown for it.
constexpr auto kSiteNoOpening = MakePosLogSite(kSourceFile, 185, brivane::messages::kMsgNoOpening);
constexpr auto kSiteNoOpeningEnd =
    MakePosLogSite(kSourceFile, 190, brivane::messages::kMsgNoOpeningEnd);
constexpr auto kSiteUnknownTag =
    MakePosLogSite(kSourceFile, 102, brivane::messages::kMsgUnknownTag);
constexpr auto kSiteParseStart =
    MakePosLogSite(kSourceFile, 108, brivane::messages::kMsgParseStart);
constexpr auto kSiteNoHash = MakePosLogSite(kSourceFile, 115, brivane::messages::kMsgNoHash);
constexpr auto kSiteParseError =
    MakePosLogSite(kSourceFile, 122, brivane::messages::kMsgParseError);
constexpr auto kSiteParseDone = MakePosLogSite(kSourceFile, 128, brivane::messages::kMsgParseDone);

// With the defaults, a message is logged with an empty tag and no data.
void Log(const PosLogSiteText& site, Tag tag = Tag{"", 0}, const char* data = nullptr,
         size_t length = 0) {
  g_PosLog.Write(site, tag.text, tag.length, data, static_cast<DWORD>(length));
}

// The registry entry whose tag equals `tag` with ASCII letters folded.
const RegistryEntry* FindEntry(const char* tag, size_t length) {
  // Initialised once, on the first call, so each key's strlen is not repeated on every lookup.
  static const struct Lengths {
    Lengths() {
      for (size_t i = 0; i < kPosCommandClassCount; ++i)
        of[i] = std::strlen(kRegistry[i].getTagKey());
    }
    size_t of[kPosCommandClassCount];
  } tagLengths;
  // Tags mostly come spelled as the table spells them: bytes first.
  for (size_t i = 0; i < kPosCommandClassCount; ++i)
    if (tagLengths.of[i] == length && std::memcmp(kRegistry[i].getTagKey(), tag, length) == 0)
      return &kRegistry[i];
  // Reached only when no key matches byte for byte, so an exact spelling wins over an earlier
  // entry that matches only with letters folded.
  for (size_t i = 0; i < kPosCommandClassCount; ++i)
    if (tagLengths.of[i] == length &&
        brivane::platform::MbsNbICmp(kRegistry[i].getTagKey(), tag, length) == 0)
      return &kRegistry[i];
  return nullptr;
}

}  // namespace

namespace brivane {
namespace {

// The frame search and the command; see ParseCommand.
ParseStatus Parse(const char* text, size_t length, size_t& offset, CPosCommandBase*& command) {
  Frame frame;
  switch (FindFrame(text, offset, length, frame)) {
    case kFrameNoOpening: Log(kSiteNoOpening); return ParseStatus::kNoFrame;
    case kFrameNoOpeningEnd: Log(kSiteNoOpeningEnd); return ParseStatus::kNoOpeningEnd;
    case kFrameFound: break;
  }
  // The new offset must fit the caller's int.
  if (frame.closeEnd >= static_cast<size_t>(INT_MAX)) {
    Log(kSiteNoOpening);
    return ParseStatus::kNoFrame;
  }
  // The shape is relative to the "[", and textLeft bounds the body so that no byte past a bounded
  // text's end is read.
  const ParseStatus status = MakeCommand(
      text + frame.open,
      FrameShape{frame.openEnd - frame.open, frame.close - frame.open, frame.closeEnd - frame.open,
                 length == kUnbounded ? kUnbounded : length - frame.open},
      command);
  // On any other status the offset stays where it was.
  if (status == ParseStatus::kCreated) offset = frame.closeEnd + 1;
  return status;
}

}  // namespace

// Returns the offset one past the body. The body starts after the first "#" between the tags and
// is one byte shorter than that gap, so it ends at the closing tag only when the "#" opens the
// gap: in "[A]#yz[A]", openEnd 2 and close 6 give 4 + (6 - 2 - 2) = 6, the closing "[". A later
// "#" runs the body into or past the closing tag.
size_t FrameShape::BodyEnd(const char* frame) const {
  const char* hash =
      static_cast<const char*>(std::memchr(frame + openEnd + 1, '#', close - openEnd));
  const size_t start = hash ? static_cast<size_t>(hash - frame) + 1 : openEnd + 1;
  return start + (close - openEnd - 1 - 1);
}

ParseStatus MakeCommand(const char* frame, const FrameShape& shape, CPosCommandBase*& command) {
  command = nullptr;
  const Tag tag{frame, shape.openEnd + 1};
  const RegistryEntry* entry = FindEntry(tag.text, tag.length);
  // Unknown tags are rejected before any command is created.
  if (!entry) {
    Log(kSiteUnknownTag, tag);
    return ParseStatus::kUnknownTag;
  }
  // Owns the new command until release hands it to the caller, so every failure below frees it.
  CPosCommandPtr<> made(entry->create());
  if (!made) return ParseStatus::kNotCreated;
  Log(kSiteParseStart, tag, frame, shape.closeEnd + 1);
  const char* hash = static_cast<const char*>(
      std::memchr(frame + shape.openEnd + 1, '#', shape.close - shape.openEnd));
  if (!hash) {
    made.reset();
    Log(kSiteNoHash, tag);
    return ParseStatus::kLoadFailed;
  }
  const char* body = hash + 1;
  size_t end = shape.BodyEnd(frame);
  // A late "#" can put the body end past the text; it is cut at the text's end.
  if (end > shape.textLeft) end = shape.textLeft;
  size_t length = end - static_cast<size_t>(body - frame);
  // The body never runs past the text's NUL.
  const void* nul = std::memchr(body, '\0', length);
  if (nul) length = static_cast<size_t>(static_cast<const char*>(nul) - body);
  if (!FactoryAccess::LoadMem(*made, body, static_cast<int>(length))) {
    made.reset();
    Log(kSiteParseError, tag);
    return ParseStatus::kLoadFailed;
  }
  Log(kSiteParseDone, tag);
  // The caller owns the command from here and frees it with PosCommandDelete.
  command = made.release();
  return ParseStatus::kCreated;
}

ParseStatus ParseCommand(const char* text, size_t length, size_t& offset,
                         CPosCommandBase*& command) {
  command = nullptr;
  // FindFrame and MakeCommand throw only std::bad_alloc; it becomes kNoMemory with `command` still
  // null.
  try {
    return Parse(text, length, offset, command);
  } catch (const std::bad_alloc&) {
    return ParseStatus::kNoMemory;
  }
}

}  // namespace brivane

CPosCommandBase* PosCommandCreate(const char* text, int& offset) {
  // The text is read up to its NUL, as kUnbounded.
  if (!text || offset < 0) return nullptr;
  size_t at = static_cast<size_t>(offset);
  CPosCommandBase* command = nullptr;
  // Only a created command moves the offset, to one past the closing tag's "]".
  if (brivane::ParseCommand(text, brivane::kUnbounded, at, command) ==
      brivane::ParseStatus::kCreated)
    offset = static_cast<int>(at);
  return command;
}

CPosCommandBase* PosCommandCreate(tagClassType type) {
  // The first entry with the class type creates the command; an unknown type gives null.
  for (const RegistryEntry& entry : kRegistry)
    if (entry.getClassType() == type) return entry.create();
  return nullptr;
}

void PosCommandDelete(CPosCommandBase* command) { delete command; }
