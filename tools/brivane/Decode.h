// SPDX-License-Identifier: MIT
// brivane decode: protocol text read as a host reads it, field by field.
#ifndef BRIVANE_CLI_DECODE_H
#define BRIVANE_CLI_DECODE_H

#include <functional>
#include <memory>
#include <string>

namespace brivane_cli {

struct DecodeOptions {
  std::string name = "<stdin>";  // what the report calls the text
  bool json = false;             // one JSON document instead of text
};

// Walks `text` with PosCommandCreate and appends the report to `out`: each
// command with its class, tag, class type, byte range and every field of
// its class through the class's getters; the pairs the class has no field
// for; and every stretch of text that yields no command. Returns 0 when
// every command decoded and every present field converted, else 1. Any
// bytes are accepted; work and memory grow linearly with the text. Throws
// only std::bad_alloc.
int DecodeText(const std::string& text, const DecodeOptions& options, std::string& out);

// One report over several texts (the tool's decode of several files): one
// JSON document, or the text reports one after another.
class DecodeReport {
 public:
  // Appends to `out`; starts the JSON document when `json`.
  DecodeReport(bool json, std::string& out);
  ~DecodeReport();
  DecodeReport(const DecodeReport&) = delete;
  DecodeReport& operator=(const DecodeReport&) = delete;

  // Called with `out` whenever it has grown large (with `live`, whenever
  // anything was added), so that the caller can write it out and clear it.
  void SetFlush(std::function<void(std::string&)> flush, bool live = false);
  // Decodes one text, reported under `name` (UTF-8, as the user gave it).
  void Add(const std::string& text, const std::string& name);
  // Decodes one text as it arrives: Begin, Feed any number of times, End.
  // `size` is the text's size when known beforehand, else ~0ULL.
  void Begin(const std::string& name, unsigned long long size);
  void Feed(const char* data, size_t length);
  void End();
  // Ends the report; returns 0 when nothing was wrong in any text, else 1.
  int Finish();

 private:
  class Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_DECODE_H
