// SPDX-License-Identifier: MIT
// The subcommands that watch live traffic and run until interrupted. Each
// takes the arguments that follow its name, writes its report to `out` and
// its errors to `err`, and returns the exit status (see Commands.h).
#ifndef BRIVANE_CLI_LIVECOMMANDS_H
#define BRIVANE_CLI_LIVECOMMANDS_H

#include <cstdio>
#include <string>
#include <vector>

#include "Commands.h"

namespace brivane_cli {

// brivane tap LISTEN TARGET: relays TCP connections and decodes both ways.
int RunTap(const std::vector<std::string>& args, Output& out, std::FILE* err);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_LIVECOMMANDS_H
