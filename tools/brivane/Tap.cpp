// SPDX-License-Identifier: MIT
#include "Tap.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "Interrupt.h"
#include "Reading.h"
#include "TapEvents.h"
#include "Text.h"

namespace brivane_cli {
namespace {

// The most bytes taken from a socket at once: the "last piece" of the
// reader's bound.
const size_t kPieceSize = 1 << 16;
// How often the listening loop looks for an interrupt.
const int kPollMilliseconds = 100;

// System clock time, since events are shown as wall clock time.
EventTime Now() { return std::chrono::system_clock::now(); }

// Closes a capture file when its Side is destroyed or its capture is reset.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
typedef std::unique_ptr<std::FILE, FileCloser> FilePtr;

// What the tap's threads share: the options, the form, the output, and
// whether any capture failed.
struct TapShared {
  // Keeps a reference to the options, so they must outlive every connection thread.
  TapShared(const TapOptions& tapOptions, Output& out, std::FILE* errors)
      : options(tapOptions), format(tapOptions.json), sink(out), err(errors) {}

  const TapOptions& options;
  TapFormat format;
  EventSink sink;
  std::FILE* err;
  // Serialises writes to `err` from the connection threads, so two messages never interleave.
  std::mutex errLock;
  // Set by any connection thread whose capture fails; RunTapRelay reads it at the end to pick the
  // exit status.
  std::atomic<bool> captureFailed{false};

  void Problem(const std::string& message) {
    std::lock_guard<std::mutex> hold(errLock);
    Write(err, "brivane tap: " + message + "\n");
  }
};

// Hands each item that one direction's reader decides to the output.
class ItemEvents final : public ReadingHandler {
 public:
  // One per direction of a connection. Its events go through the shared sink, which orders them
  // against the other threads.
  ItemEvents(TapShared& shared, uint64_t connection, Direction direction)
      : m_shared(shared), m_connection(connection), m_direction(direction) {}
  void OnCommand(const CommandReading& command) override {
    m_shared.sink.Emit(m_shared.format.CommandItem(Now(), m_connection, m_direction, command));
  }
  void OnSkipped(const Skipped& skipped) override {
    m_shared.sink.Emit(m_shared.format.SkippedItem(Now(), m_connection, m_direction, skipped));
  }

 private:
  TapShared& m_shared;
  uint64_t m_connection;
  Direction m_direction;
};

// One relayed connection: the client's socket, the target's, and the thread
// that runs them.
class Connection {
 public:
  Connection(TapShared& shared, uint64_t number, TcpSocket client)
      : m_shared(shared), m_number(number), m_client(std::move(client)) {}
  // Joins on destruction, so erasing a Connection from the list waits for its thread to finish.
  ~Connection() { Join(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Starts relaying; throws std::system_error when no thread can be had.
  void Start() { m_thread = std::thread(&Connection::Run, this); }
  // Set as the last step of Run, after the closed event, so joining a done connection returns at
  // once.
  bool Done() const { return m_done; }
  // Ends both sides at once, as the tap stops.
  void Interrupt();
  void Join() {
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  // What one direction moves, from which socket to which.
  struct Side {
    // Both Sides of a connection refer to the same two sockets, in opposite roles.
    Side(Direction way, TcpSocket& source, TcpSocket& sink, const char* sourceName,
         const char* sinkName)
        : direction(way), from(source), to(sink), fromName(sourceName), toName(sinkName) {}

    Direction direction;
    TcpSocket& from;
    TcpSocket& to;
    const char* fromName;  // "client" or "target"
    const char* toName;
    // Counts only the bytes already sent on to the other side.
    uint64_t bytes = 0;
    FilePtr capture;
  };

  void Run();
  bool ConnectTarget(std::string& error);
  void OpenCapture(Side& side);
  void Relay(Side& side);
  // Receives, sends on and decodes until the direction ends; "" when it
  // ended cleanly, else why it broke.
  std::string Pump(Side& side, ReadingStream& reader);
  void Keep(Side& side, const char* data, size_t size);
  // Records why the connection ends; the first reason given is the one shown.
  void Ended(const std::string& reason);
  void CloseBoth();

  TapShared& m_shared;
  const uint64_t m_number;
  TcpSocket m_client;
  TcpSocket m_target;
  std::mutex m_lock;  // the sockets' state against Interrupt, and the reason
  // Also handed to TcpSocket::Connect, so a connect still in progress can give up when the tap
  // stops.
  std::atomic<bool> m_interrupted{false};
  std::atomic<bool> m_done{false};
  std::string m_reason;
  std::thread m_thread;
};

// Runs under the lock so it cannot race ConnectTarget's assignment of m_target or CloseBoth.
// Shutting both sockets down makes any blocked Receive return, which ends both directions.
void Connection::Interrupt() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_interrupted = true;
  m_client.Shutdown();
  m_target.Shutdown();
}

// Keeps the first reason only, so the direction that ended first explains the close. After
// Interrupt, any reason becomes "tap interrupted", since the breakage comes from the tap's own
// shutdown.
void Connection::Ended(const std::string& reason) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_reason.empty()) m_reason = m_interrupted ? "tap interrupted" : reason;
}

void Connection::CloseBoth() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_client.Close();
  m_target.Close();
}

// The connect runs outside the lock because it can block. If Interrupt ran in the meantime, it
// only shut down the empty m_target, so the new socket is shut down here to end the relay at once.
bool Connection::ConnectTarget(std::string& error) {
  TcpSocket target = TcpSocket::Connect(m_shared.options.target, error, &m_interrupted);
  std::lock_guard<std::mutex> hold(m_lock);
  m_target = std::move(target);
  if (m_interrupted) m_target.Shutdown();
  return m_target.Valid();
}

// Order: open event, target connect, capture files, then relay with the down direction on a new
// thread and the up direction on this one. Both sockets close only after both directions end, and
// then the close event and m_done follow. If no thread can be had, neither direction is relayed.
void Connection::Run() {
  m_shared.sink.Emit(
      m_shared.format.Opened(Now(), m_number, m_client.PeerName(), m_shared.options.targetText));
  // The Sides live on this thread's stack; downThread is joined before they go out of scope.
  Side up(Direction::kUp, m_client, m_target, "client", "target");
  Side down(Direction::kDown, m_target, m_client, "target", "client");
  std::string error;
  if (!ConnectTarget(error)) {
    Ended("cannot connect to the target: " + error);
  } else {
    OpenCapture(up);
    OpenCapture(down);
    try {
      std::thread downThread(&Connection::Relay, this, std::ref(down));
      Relay(up);
      downThread.join();
    } catch (const std::system_error& e) {
      Ended(std::string("cannot start a thread: ") + e.what());
    }
  }
  CloseBoth();
  m_shared.sink.Emit(m_shared.format.Closed(Now(), m_number, m_reason, up.bytes, down.bytes));
  m_done = true;
}

// With capture "dump" and connection 3, the files are "dump.3.up" and "dump.3.down". A file that
// cannot be opened fails the exit status, but the relay goes on without capture for that
// direction.
void Connection::OpenCapture(Side& side) {
  const std::string& base = m_shared.options.capture;
  if (base.empty()) return;
  const std::string path =
      base + "." + std::to_string(m_number) + (side.direction == Direction::kUp ? ".up" : ".down");
  side.capture.reset(std::fopen(path.c_str(), "wb"));
  if (side.capture) return;
  m_shared.captureFailed = true;
  m_shared.Problem("cannot write " + ShowUtf8(path) + ": " + std::strerror(errno));
}

// Flushes after every piece, so the file is current while the tap runs. On a failed write, only
// this direction stops capturing, and the exit status becomes a failure.
void Connection::Keep(Side& side, const char* data, size_t size) {
  if (!side.capture) return;
  if (std::fwrite(data, 1, size, side.capture.get()) == size &&
      std::fflush(side.capture.get()) == 0)
    return;
  m_shared.captureFailed = true;
  m_shared.Problem("capture of connection " + std::to_string(m_number) +
                   " stopped: " + std::strerror(errno));
  side.capture.reset();
}

// Each piece is sent on before it is counted, captured and decoded. A Receive of 0 is the peer
// ending its sending, which is a clean end. A std::bad_alloc from Feed passes up to Relay.
std::string Connection::Pump(Side& side, ReadingStream& reader) {
  std::vector<char> buffer(kPieceSize);
  std::string error;
  for (;;) {
    const long n = side.from.Receive(buffer.data(), buffer.size(), error);
    if (n == 0) return "";
    if (n < 0) return std::string("the ") + side.fromName + "'s connection broke: " + error;
    const size_t size = static_cast<size_t>(n);
    if (!side.to.Send(buffer.data(), size, error))
      return std::string("the ") + side.toName + "'s connection broke: " + error;
    side.bytes += size;
    Keep(side, buffer.data(), size);
    reader.Feed(buffer.data(), size);
  }
}

// The reader lives inside the try, so running out of memory while decoding ends only this
// direction.
void Connection::Relay(Side& side) {
  std::string broke;
  try {
    ItemEvents events(m_shared, m_number, side.direction);
    ReadingStream reader(events);
    broke = Pump(side, reader);
    reader.Finish();
  } catch (const std::bad_alloc&) {
    broke = "out of memory";
  }
  // On a clean end, only the sending half toward the other side is shut, so the opposite direction
  // keeps running.
  if (broke.empty()) {
    // Passed on as it came: the other side reads the end of this stream.
    Ended(std::string("the ") + side.fromName + " closed the connection");
    side.to.ShutdownSend();
    return;
  }
  // On a break, both sockets are shut down so the other direction's blocked Receive returns as
  // well. This runs under the lock because Interrupt and CloseBoth touch the same sockets.
  Ended(broke);
  std::lock_guard<std::mutex> hold(m_lock);
  side.from.Shutdown();
  side.to.Shutdown();
}

// Joins and drops the connections that have ended.
void Reap(std::list<std::unique_ptr<Connection>>& live) {
  // Only finished connections are erased, so the join in the destructor does not hold up
  // accepting.
  for (auto it = live.begin(); it != live.end();) {
    if ((*it)->Done()) {
      it = live.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

// The loop wakes at least every kPollMilliseconds to look for an interrupt. After a failed accept
// it pauses, so a lasting error does not spin.
int RunTapRelay(const TapOptions& options, Output& out, std::FILE* err) {
  CatchInterrupts();
  std::string error;
  TcpSocket listener = TcpSocket::Listen(options.listen, error);
  if (!listener.Valid()) {
    Write(err, "brivane tap: cannot listen on " + ShowUtf8(options.listen.host) + ":" +
                   options.listen.port + ": " + error + "\n");
    return kExitFailure;
  }
  TapShared shared(options, out, err);
  shared.sink.Emit(shared.format.Listening(Now(), listener.LocalName(), options.targetText));
  std::list<std::unique_ptr<Connection>> live;
  uint64_t next = 1;
  while (!Interrupted()) {
    Reap(live);
    if (!listener.WaitReadable(kPollMilliseconds)) continue;
    TcpSocket client = listener.Accept(error);
    if (!client.Valid()) {
      shared.Problem("cannot accept a connection: " + error);
      PauseUnlessInterrupted(kPollMilliseconds);
      continue;
    }
    // The number is used up even when the thread cannot start, so the numbers shown can skip.
    live.emplace_back(new Connection(shared, next++, std::move(client)));
    try {
      live.back()->Start();
    } catch (const std::system_error& e) {
      shared.Problem(std::string("cannot start a thread: ") + e.what());
      live.pop_back();
    }
  }
  // Every connection is interrupted before any is joined, so they wind down together; live.clear()
  // then joins each one.
  for (auto& connection : live) connection->Interrupt();
  live.clear();
  return shared.captureFailed ? kExitFailure : kExitOk;
}

}  // namespace brivane_cli
