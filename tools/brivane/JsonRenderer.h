// SPDX-License-Identifier: MIT
// The decode report as one JSON document over all texts; its shape is in
// README.md ("JSON output"). Strings are UTF-8.
#ifndef BRIVANE_CLI_JSONRENDERER_H
#define BRIVANE_CLI_JSONRENDERER_H

#include <memory>
#include <string>

#include "Renderer.h"

namespace brivane_cli {

// A renderer that appends the JSON document to `out`, which must outlive
// it, and starts the document there at once. Throws only std::bad_alloc.
std::unique_ptr<Renderer> MakeJsonRenderer(std::string& out);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_JSONRENDERER_H
