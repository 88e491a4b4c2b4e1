// SPDX-License-Identifier: MIT
#include "JsonRenderer.h"

#include "Json.h"
#include "Text.h"

namespace brivane_cli {
namespace {

// Bytes of a skipped stretch quoted.
const size_t kExcerpt = 256;

// Returns "" only for a value outside the listed enumerators.
const char* SkipReason(SkipKind kind) {
  switch (kind) {
    case SkipKind::kNoFrame: return "no-frame";
    case SkipKind::kUnknownTag: return "unknown-tag";
    case SkipKind::kNotCreated: return "not-created";
    case SkipKind::kTooLong: return "too-long";
  }
  return "";
}

const char* StatusName(Status status) {
  switch (status) {
    case Status::kOk: return "ok";
    case Status::kEmpty: return "empty";
    case Status::kMissing: return "missing";
    case Status::kError: return "error";
  }
  return "";
}

class JsonRenderer final : public Renderer {
 public:
  // Opens the outer object and its "files" array straight away. Finish closes both.
  explicit JsonRenderer(std::string& out) : m_writer(out) {
    m_writer.BeginObject();
    m_writer.Key("files");
    m_writer.BeginArray();
  }

  // A file's size stands before its items; a stream's, known only at its
  // end, after them.
  void BeginFile(const std::string& name, unsigned long long size) override {
    m_writer.BeginObject();
    m_writer.Member("file", name);
    // When the size is kUnknownSize, nothing is written here, and EndFile writes the size after
    // the items.
    m_sizeFirst = size != kUnknownSize;
    if (m_sizeFirst) m_writer.Member("size", size);
    m_writer.Key("items");
    m_writer.BeginArray();
  }

  void OnCommand(const CommandReading& command) override {
    // command.schema is dereferenced without a check, so it must be set.
    const CPosCommandSchema& schema = *command.schema;
    m_writer.BeginObject();
    m_writer.Member("kind", "command");
    m_writer.Member("offset", static_cast<unsigned long long>(command.offset));
    m_writer.Member("length", static_cast<unsigned long long>(command.length));
    m_writer.Member("class", schema.pszClass);
    m_writer.Member("tag", schema.pszTag);
    m_writer.Member("type", static_cast<int>(schema.nType));
    m_writer.Member("problems", command.problems);
    m_writer.Key("fields");
    m_writer.BeginArray();
    for (const FieldReading& field : command.fields) {
      if (field.field->bIndexed) {
        IndexedField(field);
      } else {
        // A plain field is expected to hold exactly one reading, and only front() is written.
        AddReading(field.readings.front(), *field.field, false);
      }
    }
    m_writer.EndArray();
    m_writer.Key("unknown");
    m_writer.BeginArray();
    for (const auto& pair : command.unknown) {
      m_writer.BeginObject();
      // Keys and texts are code page 932 and are converted here, because JsonWriter needs UTF-8.
      m_writer.Member("key", Cp932ToUtf8(pair.first));
      m_writer.Member("text", Cp932ToUtf8(pair.second));
      m_writer.EndObject();
    }
    m_writer.EndArray();
    m_writer.EndObject();
  }

  void OnSkipped(const Skipped& skipped) override {
    // At most kExcerpt (256) bytes of the excerpt are quoted. For a 1000-byte stretch cut to 256
    // bytes, "truncated" below is true.
    const size_t n = ExcerptLength(skipped.excerpt.data(), skipped.length, kExcerpt);
    m_writer.BeginObject();
    m_writer.Member("kind", "skipped");
    m_writer.Member("offset", static_cast<unsigned long long>(skipped.offset));
    m_writer.Member("length", static_cast<unsigned long long>(skipped.length));
    m_writer.Member("reason", SkipReason(skipped.kind));
    m_writer.Member("detail", Cp932ToUtf8(skipped.detail));
    // A "tag" member is written only when the stretch has a tag.
    if (!skipped.tag.empty()) m_writer.Member("tag", Cp932ToUtf8(skipped.tag));
    m_writer.Member("text", Cp932ToUtf8(skipped.excerpt.substr(0, n)));
    m_writer.Member("truncated", n < skipped.length);
    m_writer.EndObject();
  }

  void EndFile(unsigned long long size, long long commands, long long problems) override {
    m_writer.EndArray();
    // Writes the size only when BeginFile could not.
    if (!m_sizeFirst) m_writer.Member("size", size);
    m_writer.Member("commands", commands);
    m_writer.Member("problems", problems);
    m_writer.EndObject();
  }

  // Closes the "files" array and then the outer object, so the total "problems" becomes the last
  // member of the document.
  void Finish(long long problems) override {
    m_writer.EndArray();
    m_writer.Member("problems", problems);
    m_writer.EndObject();
    m_writer.Finish();
  }

 private:
  // Set again by each BeginFile and read by the EndFile that follows it.
  bool m_sizeFirst = true;

  void IndexedField(const FieldReading& field) {
    m_writer.BeginObject();
    m_writer.Member("name", field.field->pszName);
    m_writer.Member("key", field.field->pszKey);
    m_writer.Member("indexed", true);
    m_writer.Member("count", field.count);
    m_writer.Key("items");
    m_writer.BeginArray();
    for (const Reading& reading : field.readings) AddReading(reading, *field.field, true);
    m_writer.EndArray();
    m_writer.EndObject();
  }

  // A plain field's reading, or one item (or run of missing items) of an
  // indexed field.
  void AddReading(const Reading& reading, const CPosFieldInfo& field, bool item) {
    m_writer.BeginObject();
    if (item) {
      m_writer.Member("index", reading.index);
      // "last" appears only for a run of missing items. For example, items 3 to 5 missing give
      // index 3, last 5.
      if (reading.last != reading.index) m_writer.Member("last", reading.last);
    } else {
      m_writer.Member("name", field.pszName);
    }
    m_writer.Member("key", Cp932ToUtf8(reading.key));
    if (!item) m_writer.Member("indexed", false);
    m_writer.Member("status", StatusName(reading.status));
    if (item) m_writer.Member("counted", reading.counted);
    // A missing reading has no text. Only ok and empty readings have a value. Only error readings
    // have an error object.
    if (reading.status != Status::kMissing) m_writer.Member("text", Cp932ToUtf8(reading.text));
    if (reading.status == Status::kOk || reading.status == Status::kEmpty)
      m_writer.Member("value", Cp932ToUtf8(reading.value));
    if (reading.status == Status::kError) AddFailure(reading.failure);
    m_writer.EndObject();
  }

  void AddFailure(const Failure& failure) {
    m_writer.Key("error");
    m_writer.BeginObject();
    m_writer.Member("exception", failure.exception);
    for (const auto& member : failure.fields)
      m_writer.Member(member.first, Cp932ToUtf8(member.second));
    m_writer.EndObject();
    // The error object is closed first, so "message" sits next to "error" in the reading's object,
    // not inside it.
    m_writer.Member("message", Cp932ToUtf8(failure.message));
  }

  JsonWriter m_writer;
};

}  // namespace

std::unique_ptr<Renderer> MakeJsonRenderer(std::string& out) {
  return std::unique_ptr<Renderer>(new JsonRenderer(out));
}

}  // namespace brivane_cli
