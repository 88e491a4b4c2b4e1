// SPDX-License-Identifier: MIT
// Command-line options in the GNU manner, for the subcommands.
#ifndef BRIVANE_CLI_ARGS_H
#define BRIVANE_CLI_ARGS_H

#include <map>
#include <string>
#include <vector>

namespace brivane_cli {

struct OptionInfo {
  const char* name;  // long name, used as "--name"
  char letter;       // short name ("-x"), or 0
  bool takesValue;
};

struct Args {
  std::vector<std::string> operands;
  std::map<std::string, std::string> options;  // by long name; "" for flags

  bool Has(const char* name) const { return options.count(name) != 0; }
  std::string Value(const char* name) const {
    const auto it = options.find(name);
    return it == options.end() ? std::string() : it->second;
  }
};

// Sorts `argv` into options and operands. Options may stand anywhere:
// "--name", "--name=value", "--name value", "-x", "-x value", "-xvalue";
// "--" ends the options and "-" alone is an operand. Returns false with
// `error` set for an unknown option, a missing value or a value given to a
// flag; what the user typed appears in it escaped, safe to show.
bool ParseArgs(const std::vector<std::string>& argv, const std::vector<OptionInfo>& options,
               Args& args, std::string& error);

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_ARGS_H
