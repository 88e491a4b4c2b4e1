// SPDX-License-Identifier: MIT
#include "Decode.h"

#include <utility>

#include "JsonRenderer.h"
#include "Reading.h"
#include "Text.h"
#include "TextRenderer.h"

namespace brivane_cli {
namespace {

// The report is handed to the flush callback once it grows past this.
const size_t kFlushSize = 1 << 20;

}  // namespace

// Reads each text, counts what it finds and hands the readings on to the
// renderer, offering the report to the flush callback as it grows.
class DecodeReport::Impl final : public ReadingHandler {
 public:
  // The renderer appends straight into `out`, the same string that Flush hands to the callback, so
  // the callback sees everything rendered since it last cleared it.
  Impl(bool json, std::string& out)
      : m_out(out), m_renderer(json ? MakeJsonRenderer(out) : MakeTextRenderer(out)) {}

  void SetFlush(std::function<void(std::string&)> flush, bool live) {
    m_flush = std::move(flush);
    m_live = live;
  }

  void Begin(const std::string& name, unsigned long long size) {
    // Counters start afresh for each text, while m_total carries the problems of every text into
    // Finish. A fresh ReadingStream is made here and dropped in End, so Begin must come before
    // Feed and End.
    m_commands = m_problems = 0;
    m_read = 0;
    m_renderer->BeginFile(ShowUtf8(name), size);
    m_stream.reset(new ReadingStream(*this));
  }

  void Feed(const char* data, size_t length) {
    // Counts the bytes actually fed, which EndFile receives; the size given to Begin may be ~0ULL
    // when it was not known.
    m_read += length;
    m_stream->Feed(data, length);
    Flush();
  }

  void End() {
    m_stream->Finish();
    m_stream.reset();
    m_renderer->EndFile(m_read, m_commands, m_problems);
    m_total += m_problems;
    Flush();
  }

  int Finish() {
    m_renderer->Finish(m_total);
    Flush();
    // For example, two texts with 0 and 3 problems give m_total 3 and a result of 1.
    return m_total == 0 ? 0 : 1;
  }

  void OnCommand(const CommandReading& command) override {
    ++m_commands;
    m_problems += command.problems;
    m_renderer->OnCommand(command);
    Flush();
  }

  void OnSkipped(const Skipped& skipped) override {
    ++m_problems;
    m_renderer->OnSkipped(skipped);
    Flush();
  }

 private:
  void Flush() {
    // Without live, the report is handed on only once it reaches kFlushSize: at 1048575 bytes it
    // waits, at 1048576 it is flushed. With live, any non-empty report is handed on.
    if (m_flush && !m_out.empty() && (m_live || m_out.size() >= kFlushSize)) m_flush(m_out);
  }

  std::string& m_out;
  std::unique_ptr<Renderer> m_renderer;
  std::function<void(std::string&)> m_flush;
  bool m_live = false;
  std::unique_ptr<ReadingStream> m_stream;
  unsigned long long m_read = 0;
  long long m_commands = 0;
  long long m_problems = 0;
  long long m_total = 0;
};

DecodeReport::DecodeReport(bool json, std::string& out) : m_impl(new Impl(json, out)) {}
DecodeReport::~DecodeReport() = default;
void DecodeReport::SetFlush(std::function<void(std::string&)> flush, bool live) {
  m_impl->SetFlush(std::move(flush), live);
}
// Begin with the text's exact size, one Feed of the whole text, then End.
void DecodeReport::Add(const std::string& text, const std::string& name) {
  Begin(name, text.size());
  Feed(text.data(), text.size());
  End();
}
void DecodeReport::Begin(const std::string& name, unsigned long long size) {
  m_impl->Begin(name, size);
}
void DecodeReport::Feed(const char* data, size_t length) { m_impl->Feed(data, length); }
void DecodeReport::End() { m_impl->End(); }
int DecodeReport::Finish() { return m_impl->Finish(); }

int DecodeText(const std::string& text, const DecodeOptions& options, std::string& out) {
  DecodeReport report(options.json, out);
  report.Add(text, options.name);
  return report.Finish();
}

}  // namespace brivane_cli
