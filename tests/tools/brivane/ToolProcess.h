// SPDX-License-Identifier: MIT
// Runs the built tool as a process through the shell, for the tests that
// look at it from outside: exit status, standard output, environment.
#ifndef BRIVANE_TESTS_CLI_TOOLPROCESS_H
#define BRIVANE_TESTS_CLI_TOOLPROCESS_H

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace brivane_cli_test {

// Runs the tool with `args` (shell words, redirections allowed) and TEMP set
// to `temp`; appends what reaches the shell's standard output to `out` and
// returns the exit status, or -1 when the tool did not exit.
inline int RunToolIn(const std::string& temp, const std::string& args, std::string& out) {
  const std::string command = "TEMP='" + temp + "' '" BRIVANE_TOOL_PATH "' " + args;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace brivane_cli_test

#endif  // BRIVANE_TESTS_CLI_TOOLPROCESS_H
