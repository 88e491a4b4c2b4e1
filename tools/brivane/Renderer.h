// SPDX-License-Identifier: MIT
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
  // A size not known before the text has been read.
  static const unsigned long long kUnknownSize = ~0ULL;

  // Starts the report of one text called `name` (UTF-8, already safe to
  // show), of `size` bytes or kUnknownSize.
  virtual void BeginFile(const std::string& name, unsigned long long size) = 0;
  // Ends one text's report: the bytes read, the commands it held and its
  // problems.
  virtual void EndFile(unsigned long long size, long long commands, long long problems) = 0;
  // Ends the whole report; `problems` counts those of every text.
  virtual void Finish(long long problems) = 0;
};

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_RENDERER_H
