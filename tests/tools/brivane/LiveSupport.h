// SPDX-License-Identifier: MIT
// Helpers for the tests of the live subcommands: a program started as a
// process whose standard output is read line by line as it comes, and
// sockets on the loopback interface.
#ifndef BRIVANE_TESTS_CLI_LIVESUPPORT_H
#define BRIVANE_TESTS_CLI_LIVESUPPORT_H

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "TcpSocket.h"

extern char** environ;

namespace brivane_live_test {

using Clock = std::chrono::steady_clock;
// How long anything in these tests may take before it counts as hung.
const std::chrono::seconds kPatience(20);

// A program run as a child process, standard output piped to the test,
// standard error left to the test's own or piped with the output. Killed
// and reaped at the end if still running.
class Child {
 public:
  // Runs `argv` (argv[0] a path) with `environment` ("NAME=value" entries)
  // added to the test's own; `withErrors` pipes standard error too.
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {},
        bool withErrors = false) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    if (withErrors) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    std::vector<std::string> env(environment);
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::vector<char*> args = Pointers(argv), envp = Pointers(env);
    if (posix_spawn(&m_pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) != 0)
      m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    m_out = pipeFds[0];
  }
  ~Child() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      Wait();
    }
    if (m_out >= 0) close(m_out);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return m_pid > 0; }

  // The next line of its output without its LF; false at its end or when
  // none comes within `patience`.
  bool ReadLine(std::string& line, Clock::duration patience = kPatience) {
    const auto deadline = Clock::now() + patience;
    for (;;) {
      const size_t lf = m_buffer.find('\n');
      if (lf != std::string::npos) {
        line = m_buffer.substr(0, lf);
        m_buffer.erase(0, lf + 1);
        return true;
      }
      if (!Fill(deadline)) return false;
    }
  }

  // Lines until one contains `text` (that line included); false when none
  // does in time.
  bool ReadUntil(const std::string& text, std::vector<std::string>& lines) {
    std::string line;
    while (ReadLine(line)) {
      lines.push_back(line);
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // Sends `signal` and waits for the exit: its status, or -1 when it did
  // not exit normally.
  int Stop(int signal) {
    kill(m_pid, signal);
    return Wait();
  }

  // Waits for the exit; as Stop.
  int Wait() {
    int status = 0;
    const pid_t pid = m_pid;
    m_pid = -1;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // What is left of the output until the program closes it.
  std::string Rest() {
    const auto deadline = Clock::now() + kPatience;
    while (Fill(deadline)) {
    }
    std::string rest;
    rest.swap(m_buffer);
    return rest;
  }

 private:
  static std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
  }

  // Reads what the child has written; false at its end or the deadline.
  bool Fill(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd entry = {m_out, POLLIN, 0};
    if (left <= 0 || poll(&entry, 1, static_cast<int>(left)) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(m_out, buffer, sizeof buffer);
    if (n <= 0) return false;
    m_buffer.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t m_pid = -1;
  int m_out = -1;
  std::string m_buffer;
};

// A listening socket on 127.0.0.1 at a port the system picks.
inline brivane_cli::TcpSocket ListenOnLoopback(std::string& address) {
  std::string error;
  brivane_cli::TcpSocket listener =
      brivane_cli::TcpSocket::Listen(brivane_cli::Endpoint{"127.0.0.1", "0"}, error);
  address = listener.LocalName();
  return listener;
}

inline brivane_cli::TcpSocket ConnectTo(const std::string& address) {
  brivane_cli::Endpoint endpoint;
  std::string error;
  brivane_cli::ParseEndpoint(address, endpoint, error);
  return brivane_cli::TcpSocket::Connect(endpoint, error);
}

// Sends `bytes` in pieces of `piece` bytes with a pause between, so that
// the reader on the other side gets them in many writes.
inline bool SendInPieces(brivane_cli::TcpSocket& socket, const std::string& bytes, size_t piece) {
  std::string error;
  for (size_t at = 0; at < bytes.size(); at += piece) {
    if (!socket.Send(bytes.data() + at, std::min(piece, bytes.size() - at), error)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Everything the peer sends until it finishes (or breaks, or kPatience).
inline std::string ReceiveAll(brivane_cli::TcpSocket& socket) {
  std::string bytes, error;
  char buffer[4096];
  const auto deadline = Clock::now() + kPatience;
  while (Clock::now() < deadline) {
    if (!socket.WaitReadable(100)) continue;
    const long n = socket.Receive(buffer, sizeof buffer, error);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

// The value of the first member `name` in a JSON line: a string's content
// (escapes left as they are) or a number's digits; "" when absent.
inline std::string Member(const std::string& line, const std::string& name) {
  const std::string key = "\"" + name + "\": ";
  const size_t at = line.find(key);
  if (at == std::string::npos) return "";
  size_t start = at + key.size();
  if (line[start] == '"') {
    size_t end = ++start;
    while (end < line.size() && line[end] != '"') end += line[end] == '\\' ? 2 : 1;
    return line.substr(start, end - start);
  }
  return line.substr(start, line.find_first_of(",}", start) - start);
}

}  // namespace brivane_live_test

#endif  // BRIVANE_TESTS_CLI_LIVESUPPORT_H
