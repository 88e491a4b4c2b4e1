// SPDX-License-Identifier: MIT
// TCP sockets for the live subcommands: blocking calls on one descriptor,
// owned by one object. Every OS call of the tap lives behind this class, so
// that a Winsock back-end replaces TcpSocket.cpp alone.
#ifndef BRIVANE_CLI_TCPSOCKET_H
#define BRIVANE_CLI_TCPSOCKET_H

#include <atomic>
#include <cstddef>
#include <string>

namespace brivane_cli {

// "HOST:PORT" as the user gave it; an IPv6 host goes in brackets
// ("[::1]:7000"). Port 0 asks the system for a free port when listening.
struct Endpoint {
  std::string host;
  std::string port;
};

// Splits `text` into `endpoint`; false with `error` set when it is not
// HOST:PORT.
bool ParseEndpoint(const std::string& text, Endpoint& endpoint, std::string& error);

// One socket descriptor, closed by the destructor; movable, not copyable.
// Shutdown may be called from another thread while one blocks in Receive or
// Send on the same socket (it wakes them); Close may not.
class TcpSocket {
 public:
  TcpSocket() = default;
  ~TcpSocket() { Close(); }
  TcpSocket(TcpSocket&& other) noexcept;
  TcpSocket& operator=(TcpSocket&& other) noexcept;
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;

  // A socket listening on `endpoint`; invalid with `error` set on failure.
  static TcpSocket Listen(const Endpoint& endpoint, std::string& error);
  // A socket connected to `endpoint` (each of its addresses tried in turn);
  // invalid with `error` set when none answers, or as soon as `cancel`
  // (when given) turns true.
  static TcpSocket Connect(const Endpoint& endpoint, std::string& error,
                           const std::atomic<bool>* cancel = nullptr);

  bool Valid() const { return m_fd >= 0; }
  // Whether a Receive or an Accept would find something within
  // `milliseconds` (a peer's end or a failure counts).
  bool WaitReadable(int milliseconds) const;
  // The next connection of a listening socket, waiting for one; invalid
  // with `error` set when the socket was shut down or failed.
  TcpSocket Accept(std::string& error);
  // Up to `size` bytes, waiting until some arrive: their count, 0 when the
  // peer has finished sending, -1 with `error` set.
  long Receive(char* buffer, size_t size, std::string& error);
  // All `size` bytes, waiting as long as the peer's window needs; false
  // with `error` set when the connection broke.
  bool Send(const char* data, size_t size, std::string& error);
  // Ends the sending side: the peer reads the end of the stream.
  void ShutdownSend();
  // Ends both sides, waking any call blocked on this socket.
  void Shutdown();
  void Close();

  // "ADDRESS:PORT" of this end and of the peer ("" when unknown).
  std::string LocalName() const;
  std::string PeerName() const;

 private:
  explicit TcpSocket(int fd) : m_fd(fd) {}
  int m_fd = -1;
};

}  // namespace brivane_cli

#endif  // BRIVANE_CLI_TCPSOCKET_H
