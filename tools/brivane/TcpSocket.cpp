// SPDX-License-Identifier: MIT
#include "TcpSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

namespace brivane_cli {
namespace {

#if defined(MSG_NOSIGNAL)
// MSG_NOSIGNAL makes a write to a peer that has gone away fail with EPIPE from send, instead of
// raising SIGPIPE, which would end the whole tap.
const int kSendFlags = MSG_NOSIGNAL;  // a broken pipe is an error, not a signal
#else
const int kSendFlags = 0;
#endif

// Frees the getaddrinfo list through AddressList on every return path of Listen and Connect,
// including an early return from inside the address loop.
struct AddressListDeleter {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};
typedef std::unique_ptr<addrinfo, AddressListDeleter> AddressList;

// AF_UNSPEC asks for both IPv4 and IPv6 addresses. An empty host becomes a null node, so
// getaddrinfo gives the wildcard address when passive and the loopback address otherwise. On
// failure the list stays null, so the callers' loops run zero times and `error` keeps the
// gai_strerror message.
AddressList Resolve(const Endpoint& endpoint, bool passive, std::string& error) {
  addrinfo hints = {};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = passive ? AI_PASSIVE : 0;
  addrinfo* list = nullptr;
  const char* host = endpoint.host.empty() ? nullptr : endpoint.host.c_str();
  const int status = getaddrinfo(host, endpoint.port.c_str(), &hints, &list);
  if (status != 0) error = gai_strerror(status);
  return AddressList(list);
}

std::string NameOf(const sockaddr_storage& address) {
  char host[INET6_ADDRSTRLEN] = "";
  unsigned port = 0;
  if (address.ss_family == AF_INET) {
    const sockaddr_in& in = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &in.sin_addr, host, sizeof host);
    port = ntohs(in.sin_port);
    return std::string(host) + ":" + std::to_string(port);
  }
  if (address.ss_family == AF_INET6) {
    const sockaddr_in6& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &in6.sin6_addr, host, sizeof host);
    port = ntohs(in6.sin6_port);
    return "[" + std::string(host) + "]:" + std::to_string(port);
  }
  return "";
}

// The name of one end of socket `fd`, as `which` (getsockname or
// getpeername) gives it.
std::string NameOf(int fd, int (*which)(int, sockaddr*, socklen_t*)) {
  sockaddr_storage address = {};
  socklen_t length = sizeof address;
  // This is "" when the call fails, for example getpeername on a socket that is not connected.
  if (which(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "";
  return NameOf(address);
}

// A socket for `address`, or -1 with `error` set.
int Open(const addrinfo& address, std::string& error) {
  // SOCK_CLOEXEC is ORed into the type, so the descriptor is closed in any program this process
  // executes.
  const int fd = socket(address.ai_family, address.ai_socktype | SOCK_CLOEXEC, address.ai_protocol);
  if (fd < 0) error = std::strerror(errno);
  return fd;
}

// Connects `fd` to `address`, looking at `cancel` while it waits; false with
// `error` set when the connection fails or is cancelled. Leaves `fd` blocking.
bool ConnectWithin(int fd, const addrinfo& address, const std::atomic<bool>* cancel,
                   std::string& error) {
  // The socket is made non-blocking so that connect returns EINPROGRESS at once. The wait then
  // runs in 100 ms polls, and `cancel` is checked between them.
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int status = connect(fd, address.ai_addr, address.ai_addrlen) == 0 ? 0 : errno;
  while (status == EINPROGRESS || status == EINTR) {
    if (cancel && *cancel) {
      error = "cancelled";
      return false;
    }
    pollfd entry = {fd, POLLOUT, 0};
    // On a timeout or an interrupted poll, status is unchanged, so the loop checks `cancel` again
    // and polls once more.
    if (poll(&entry, 1, 100) <= 0) continue;
    socklen_t length = sizeof status;
    // When the socket is writable, SO_ERROR holds the outcome. A 0 ends the loop as success, and
    // any errno other than EINPROGRESS or EINTR ends it as a failure.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &status, &length) != 0) status = errno;
  }
  // The original flags are restored, so later Send and Receive calls block.
  fcntl(fd, F_SETFL, flags);
  if (status != 0) error = std::strerror(status);
  return status == 0;
}

}  // namespace

// The last colon splits, so an IPv6 host keeps its colons. For example, "[::1]:7000" gives host
// "::1" and port "7000", and ":7000" gives an empty host. `endpoint` is written even when the port
// is then rejected.
bool ParseEndpoint(const std::string& text, Endpoint& endpoint, std::string& error) {
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon + 1 == text.size()) {
    error = "'" + text + "' is not HOST:PORT";
    return false;
  }
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  endpoint.host = host;
  endpoint.port = text.substr(colon + 1);
  // The digit-only check and the five-digit limit keep std::stoul from throwing or overflowing.
  // "65535" passes and "70000" fails. An empty port cannot reach this line, because of the check
  // on colon + 1.
  if (endpoint.port.find_first_not_of("0123456789") == std::string::npos &&
      endpoint.port.size() <= 5 && std::stoul(endpoint.port) <= 65535)
    return true;
  error = "'" + endpoint.port + "' is not a port number";
  return false;
}

// The source is left at -1, so its destructor closes nothing.
TcpSocket::TcpSocket(TcpSocket&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

// Our own descriptor is closed first. The swap then hands the source the -1 that Close left.
TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    std::swap(m_fd, other.m_fd);
  }
  return *this;
}

// Each resolved address is tried in turn, and a failure overwrites `error`, so an invalid result
// reports the last address's failure. SO_REUSEADDR lets the port be bound again while old
// connections on it linger.
TcpSocket TcpSocket::Listen(const Endpoint& endpoint, std::string& error) {
  const AddressList list = Resolve(endpoint, true, error);
  for (const addrinfo* address = list.get(); address; address = address->ai_next) {
    // A socket whose bind or listen fails is closed by its destructor when the loop moves on.
    TcpSocket socket(Open(*address, error));
    if (!socket.Valid()) continue;
    const int yes = 1;
    setsockopt(socket.m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(socket.m_fd, address->ai_addr, address->ai_addrlen) == 0 &&
        listen(socket.m_fd, SOMAXCONN) == 0)
      return socket;
    error = std::strerror(errno);
  }
  return TcpSocket();
}

TcpSocket TcpSocket::Connect(const Endpoint& endpoint, std::string& error,
                             const std::atomic<bool>* cancel) {
  const AddressList list = Resolve(endpoint, false, error);
  for (const addrinfo* address = list.get(); address; address = address->ai_next) {
    TcpSocket socket(Open(*address, error));
    if (socket.Valid() && ConnectWithin(socket.m_fd, *address, cancel, error)) {
      // Pieces are passed on as they come; holding them back for a fuller
      // segment would only delay what a watcher sees.
      const int yes = 1;
      setsockopt(socket.m_fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      return socket;
    }
    // Once cancelled, the remaining addresses are not tried.
    if (cancel && *cancel) break;
  }
  return TcpSocket();
}

// Returns true when poll reports any event, which includes a hang-up or an error. It returns false
// on a timeout and when poll itself fails.
bool TcpSocket::WaitReadable(int milliseconds) const {
  pollfd entry = {m_fd, POLLIN, 0};
  return poll(&entry, 1, milliseconds) > 0;
}

// Interrupted accepts are retried. Any other failure, such as a Shutdown from another thread, ends
// the loop with errno's message.
TcpSocket TcpSocket::Accept(std::string& error) {
  for (;;) {
    const int fd = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
      const int yes = 1;
      // Relayed pieces go out on the accepted side without delay as well, matching the client side
      // that Connect sets up.
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      return TcpSocket(fd);
    }
    if (errno != EINTR) break;
  }
  error = std::strerror(errno);
  return TcpSocket();
}

// Retries after EINTR. A return of 0 is recv's end of stream, which is passed through as is.
long TcpSocket::Receive(char* buffer, size_t size, std::string& error) {
  for (;;) {
    const ssize_t n = recv(m_fd, buffer, size, 0);
    if (n >= 0) return static_cast<long>(n);
    if (errno != EINTR) break;
  }
  error = std::strerror(errno);
  return -1;
}

// send may take only part of the data. Each pass advances `data` by the n bytes taken, until
// `size` reaches 0.
bool TcpSocket::Send(const char* data, size_t size, std::string& error) {
  while (size > 0) {
    const ssize_t n = send(m_fd, data, size, kSendFlags);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void TcpSocket::ShutdownSend() {
  if (Valid()) shutdown(m_fd, SHUT_WR);
}

void TcpSocket::Shutdown() {
  if (Valid()) shutdown(m_fd, SHUT_RDWR);
}

// Resetting to -1 makes a second Close, and the destructor after it, do nothing.
void TcpSocket::Close() {
  if (Valid()) close(m_fd);
  m_fd = -1;
}

// After Listen on port 0, this shows the port the system chose.
std::string TcpSocket::LocalName() const { return NameOf(m_fd, getsockname); }

std::string TcpSocket::PeerName() const { return NameOf(m_fd, getpeername); }

}  // namespace brivane_cli
