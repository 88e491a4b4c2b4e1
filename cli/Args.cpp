/*
 * Splits a command line into operands and options, checked against a table of option specs, and
 * stops at the first bad option with its reason in `error`. Each option's value is stored in
 * args.options under the spec's name: a later repeat overwrites an earlier one, and an option that
 * takes no value is stored with empty text.
 */
#include "cli/Args.h"

namespace brivane_cli {
namespace {

const OptionSpec* FindLong(const std::vector<OptionSpec>& specs, const std::string& name) {
  for (const OptionSpec& spec : specs)
    if (name == spec.name) return &spec;
  return nullptr;
}

const OptionSpec* FindShort(const std::vector<OptionSpec>& specs, char letter) {
  for (const OptionSpec& spec : specs)
    if (spec.letter != 0 && spec.letter == letter) return &spec;
  return nullptr;
}

}  // namespace

bool ParseArgs(const std::vector<std::string>& argv, const std::vector<OptionSpec>& specs, Args& args,
               std::string& error) {
  bool optionsEnded = false;
  for (size_t i = 0; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // A lone "-" or any argument after "--" is kept as an operand.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      args.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const OptionSpec* spec;
    std::string value;
    bool hasValue = false;
    if (arg[1] == '-') {
      const size_t eq = arg.find('=');
      // For "--out=a.txt", eq is 5, so the name is "out" and the value is "a.txt". Without "=",
      // the rest of the argument is the name.
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      spec = FindLong(specs, name);
      if (!spec) {
        error = "unknown option --" + name;
        return false;
      }
      if (eq != std::string::npos) {
        if (!spec->takesValue) {
          error = "option --" + name + " takes no value";
          return false;
        }
        value = arg.substr(eq + 1);
        hasValue = true;
      }
    } else {
      spec = FindShort(specs, arg[1]);
      if (!spec) {
        error = "unknown option " + arg.substr(0, 2);
        return false;
      }
      // Letters cannot be bundled: "-vq" gives -v the value "q" if -v takes one, and is an error
      // otherwise.
      if (arg.size() > 2) {
        if (!spec->takesValue) {
          error = "unknown option " + arg;
          return false;
        }
        value = arg.substr(2);
        hasValue = true;
      }
    }
    if (spec->takesValue && !hasValue) {
      if (i + 1 == argv.size()) {
        error = "option --" + std::string(spec->name) + " needs a value";
        return false;
      }
      // Takes the next argument as the value even if it starts with a dash.
      value = argv[++i];
    }
    args.options[spec->name] = value;
  }
  return true;
}

}  // namespace brivane_cli
