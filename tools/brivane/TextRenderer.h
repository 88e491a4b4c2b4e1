// SPDX-License-Identifier: MIT
// The decode report as text for people: each command's class, tag, type and
// byte range, then one line for each field, item run and unknown key; each
// skipped stretch with why and an excerpt; a summary line for each text.
// Every text is shown as UTF-8 with control characters escaped.
#ifndef BRIVANE_CLI_TEXTRENDERER_H
#define BRIVANE_CLI_TEXTRENDERER_H

#include <memory>
#include <string>

#include "Renderer.h"

namespace brivane_cli {

// A renderer that appends the text report to `out`, which must outlive it.
// Throws only std::bad_alloc.
std::unique_ptr<Renderer> MakeTextRenderer(std::string& out);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_TEXTRENDERER_H
