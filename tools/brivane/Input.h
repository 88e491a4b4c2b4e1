// SPDX-License-Identifier: MIT
// A file or standard input read piece by piece as the system hands the
// bytes over, so that a pipe's bytes can be decoded as they arrive.
#ifndef BRIVANE_CLI_INPUT_H
#define BRIVANE_CLI_INPUT_H

#include <cstddef>
#include <string>

namespace brivane_cli {

class Input {
 public:
  // Standard input for "-", else the file at `path`; see Ok().
  explicit Input(const std::string& path);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // Whether it opened; else Error() says why.
  bool Ok() const { return m_fd >= 0; }
  const std::string& Error() const { return m_error; }
  // The size of a regular file; ~0ULL for anything else (a pipe, a
  // terminal, a device), whose end is known only when it comes.
  unsigned long long Size() const { return m_size; }

  // Reads what is there, up to `size` bytes, waiting only until some are:
  // their count, 0 at the end, or -1 with Error() set.
  long Read(char* buffer, size_t size);

 private:
  int m_fd = -1;
  bool m_own = false;
  unsigned long long m_size = ~0ULL;
  std::string m_error;
};

// Whether the standard output is a regular file (not a terminal or a pipe,
// where what is written should be seen at once).
bool StandardOutputIsFile();

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_INPUT_H
