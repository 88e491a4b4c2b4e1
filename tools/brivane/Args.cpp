// SPDX-License-Identifier: MIT
#include "Args.h"

#include "Text.h"

namespace brivane_cli {
namespace {

const OptionInfo* FindLong(const std::vector<OptionInfo>& options, const std::string& name) {
  for (const OptionInfo& option : options)
    if (name == option.name) return &option;
  return nullptr;
}

const OptionInfo* FindShort(const std::vector<OptionInfo>& options, char letter) {
  // A letter of 0 marks an option with no short form, so such options never match.
  for (const OptionInfo& option : options)
    if (option.letter != 0 && option.letter == letter) return &option;
  return nullptr;
}

}  // namespace

bool ParseArgs(const std::vector<std::string>& argv, const std::vector<OptionInfo>& options,
               Args& args, std::string& error) {
  bool optionsEnded = false;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // A lone "-", any argument not starting with "-", and every argument after "--" are taken as
    // operands.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      args.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionInfo* option;
    std::string value;
    bool hasValue = false;
    if (arg[1] == '-') {
      const size_t eq = arg.find('=');
      // The long name runs up to the first "=", so --out=x splits there; without "=" the whole
      // rest is the name.
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      option = FindLong(options, name);
      if (!option) {
        error = "unknown option --" + ShowUtf8(name);
        return false;
      }
      if (eq != std::string::npos) {
        if (!option->takesValue) {
          error = "option --" + name + " takes no value";
          return false;
        }
        value = arg.substr(eq + 1);
        hasValue = true;
      }
    } else {
      option = FindShort(options, arg[1]);
      if (!option) {
        error = "unknown option " + ShowUtf8(arg.substr(0, 2));
        return false;
      }
      // Text after the letter, as in -ofile, is the value. For an option without a value, -abc is
      // rejected whole rather than read as several flags.
      if (arg.size() > 2) {
        if (!option->takesValue) {
          error = "unknown option " + ShowUtf8(arg);
          return false;
        }
        value = arg.substr(2);
        hasValue = true;
      }
    }
    if (option->takesValue && !hasValue) {
      if (i + 1 == argv.size()) {
        error = "option --" + std::string(option->name) + " needs a value";
        return false;
      }
      // The next argument is taken as the value even if it starts with "-".
      value = argv[++i];
    }
    // Stored by name, so a later occurrence replaces an earlier one; options without a value store
    // an empty string.
    args.options[option->name] = value;
  }
  return true;
}

}  // namespace brivane_cli
