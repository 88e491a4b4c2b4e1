// The form of a decode report: text for people, or one JSON document. A
// renderer is handed the readings of each text in turn and appends its
// report to the string it was made with, which the caller may write out and
// clear between calls.
#ifndef BRIVANE_CLI_RENDERER_H
#define BRIVANE_CLI_RENDERER_H

#include <cstddef>
#include <string>

#include "Reading.h"

namespace brivane_cli {

class Renderer : public ReadingHandler {
 public:
  virtual ~Renderer() = default;
  // Starts the report of one text of `size` bytes, called `name` (UTF-8,
  // already safe to show).
  virtual void BeginFile(const std::string& name, size_t size) = 0;
  // Ends one text's report with the commands it held and its problems.
  virtual void EndFile(long long commands, long long problems) = 0;
  // Ends the whole report; `problems` counts those of every text.
  virtual void Finish(long long problems) = 0;
};

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_RENDERER_H
