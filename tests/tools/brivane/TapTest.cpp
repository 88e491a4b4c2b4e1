// SPDX-License-Identifier: MIT
// brivane tap between real clients and a real server on the loopback
// interface: what each side receives is exactly what the other sent, and
// what the tap reports of each direction is what decoding that direction's
// whole stream gives.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LiveSupport.h"
#include "Reading.h"
#include "TapEvents.h"

namespace {

using brivane_cli::TcpSocket;
using brivane_live_test::Child;
using brivane_live_test::Member;

const std::string kTemp = std::string(BRIVANE_TEST_TEMP) + "/tap";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What client `n` sends: a command, noise, and a second command.
std::string UpScript(int n) {
  const std::string seq = std::to_string(n);
  return "[QuitProcess]#VersionOfCommand=1#SequenceNumber=" + seq +
         "#[QuitProcess]\r\nnoise between [NotifyOrderRelease]#SequenceNumber=" + seq +
         "#OrderNumber=7#[NotifyOrderRelease]\r\n";
}

// What the server answers client `n`: the answer and a frame of no class.
std::string DownScript(int n) {
  return "[AscQuitProcess]#VersionOfCommand=1#SequenceNumber=" + std::to_string(n) +
         "#Result=0: Success#[AscQuitProcess]\r\n[Bogus]#a=1#[Bogus]\r\n";
}

// The client number in what a client sent.
int ClientOf(const std::string& up) {
  const size_t at = up.find("SequenceNumber=");
  return at == std::string::npos ? -1 : std::atoi(up.c_str() + at + 15);
}

// Items as "kind offset length [class]", from decoding a whole stream in
// process and from the tap's JSON events alike.
class ItemList final : public brivane_cli::ReadingHandler {
 public:
  void OnCommand(const brivane_cli::CommandReading& command) override {
    items.push_back("command " + std::to_string(command.offset) + " " +
                    std::to_string(command.length) + " " + command.schema->pszClass);
  }
  void OnSkipped(const brivane_cli::Skipped& skipped) override {
    items.push_back("skipped " + std::to_string(skipped.offset) + " " +
                    std::to_string(skipped.length));
  }
  std::vector<std::string> items;
};

std::vector<std::string> Decoded(const std::string& stream) {
  ItemList list;
  brivane_cli::ReadText(stream, list);
  return list.items;
}

std::string ItemOfEvent(const std::string& line) {
  std::string item =
      Member(line, "kind") + " " + Member(line, "offset") + " " + Member(line, "length");
  return Member(line, "kind") == "command" ? item + " " + Member(line, "class") : item;
}

// The tap run as a process on a free port, relaying to `target`.
class Tap {
 public:
  Tap(const std::string& target, const std::vector<std::string>& options)
      : m_child(Arguments(target, options), {"TEMP=" + kTemp}) {
    std::string first;
    if (m_child.ReadLine(first)) {
      const std::string json = Member(first, "listen");
      const size_t on = first.find("listening on ");
      address = !json.empty()             ? json
                : on == std::string::npos ? ""
                                          : first.substr(on + 13, first.find(',', on) - on - 13);
    }
  }
  Child& child() { return m_child; }
  std::string address;  // where it listens; "" when it did not start

 private:
  static std::vector<std::string> Arguments(const std::string& target,
                                            const std::vector<std::string>& options) {
    mkdir(kTemp.c_str(), 0700);
    std::vector<std::string> argv{BRIVANE_TOOL_PATH, "tap"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back("127.0.0.1:0");
    argv.push_back(target);
    return argv;
  }
  Child m_child;
};

// A target that serves each connection in a thread of its own: it reads
// what the client sends until the client finishes, then answers it and
// closes. What each client sent is kept by the client's number.
class ScriptedServer {
 public:
  ScriptedServer() : m_listener(brivane_live_test::ListenOnLoopback(address)) {}
  // Serves `connections` connections, then waits until each is done.
  void Serve(int connections) {
    for (int i = 0; i < connections; ++i) {
      std::string error;
      std::shared_ptr<TcpSocket> peer = std::make_shared<TcpSocket>(m_listener.Accept(error));
      m_threads.emplace_back([this, peer] {
        const std::string got = brivane_live_test::ReceiveAll(*peer);
        const int n = ClientOf(got);
        {
          std::lock_guard<std::mutex> hold(m_lock);
          received[n] = got;
        }
        brivane_live_test::SendInPieces(*peer, DownScript(n), 5);
      });
    }
    for (std::thread& thread : m_threads) thread.join();
  }

  std::string address;
  std::map<int, std::string> received;

 private:
  TcpSocket m_listener;
  std::mutex m_lock;
  std::vector<std::thread> m_threads;
};

TEST(Tap, RelaysConnectionsUnchangedAndDecodesEachDirection) {
  const int kClients = 3;
  ScriptedServer server;
  const std::string capture = kTemp + "/capture";
  Tap tap(server.address, {"--json", "--output", capture});
  ASSERT_FALSE(tap.address.empty()) << "the tap did not start";
  std::thread serving([&server] { server.Serve(kClients); });

  std::map<std::string, int> clientByAddress;
  std::vector<std::string> answers(kClients + 1);
  std::vector<std::thread> clients;
  std::mutex lock;
  for (int n = 1; n <= kClients; ++n) {
    clients.emplace_back([&, n] {
      TcpSocket socket = brivane_live_test::ConnectTo(tap.address);
      {
        std::lock_guard<std::mutex> hold(lock);
        clientByAddress[socket.LocalName()] = n;
      }
      brivane_live_test::SendInPieces(socket, UpScript(n), 7);
      socket.ShutdownSend();
      answers[n] = brivane_live_test::ReceiveAll(socket);
    });
  }
  for (std::thread& client : clients) client.join();
  serving.join();

  // Events until every connection has closed.
  std::map<std::string, int> clientOf;                    // connection number -> client
  std::map<std::string, std::vector<std::string>> items;  // "<n> up" -> items
  std::string line;
  for (int closed = 0; closed < kClients;) {
    ASSERT_TRUE(tap.child().ReadLine(line)) << "events stopped after " << closed << " closes";
    const std::string kind = Member(line, "kind"), number = Member(line, "connection");
    if (kind == "open") clientOf[number] = clientByAddress[Member(line, "client")];
    if (kind == "close") {
      ++closed;
      EXPECT_EQ(Member(line, "reason"), "the client closed the connection");
      EXPECT_EQ(Member(line, "bytes_up"), std::to_string(UpScript(clientOf[number]).size()));
    }
    if (kind == "command" || kind == "skipped")
      items[number + " " + Member(line, "direction")].push_back(ItemOfEvent(line));
  }
  EXPECT_EQ(tap.child().Stop(SIGTERM), 0);

  ASSERT_EQ(clientOf.size(), size_t{kClients});
  for (const auto& connection : clientOf) {
    const int n = connection.second;
    SCOPED_TRACE("client " + std::to_string(n) + ", connection " + connection.first);
    EXPECT_EQ(server.received[n], UpScript(n));
    EXPECT_EQ(answers[n], DownScript(n));
    EXPECT_EQ(items[connection.first + " up"], Decoded(UpScript(n)));
    EXPECT_EQ(items[connection.first + " down"], Decoded(DownScript(n)));
    EXPECT_EQ(ReadAll(capture + "." + connection.first + ".up"), UpScript(n));
    EXPECT_EQ(ReadAll(capture + "." + connection.first + ".down"), DownScript(n));
  }
  // The oracle itself: each direction holds its commands and its skipped
  // stretch.
  EXPECT_EQ(Decoded(UpScript(1)).size(), 3u);
  EXPECT_EQ(Decoded(DownScript(1)).size(), 2u);
}

// A client that stops in the middle of a command: the unfinished frame is
// reported as skipped when its stream ends, the target is told the client
// has finished, and the connection closes once the target closes too.
TEST(Tap, ReportsAClientThatLeavesInTheMiddleOfACommand) {
  ScriptedServer server;
  Tap tap(server.address, {});
  ASSERT_FALSE(tap.address.empty()) << "the tap did not start";
  std::thread serving([&server] { server.Serve(1); });
  const std::string half = UpScript(4).substr(0, 90);
  {
    TcpSocket socket = brivane_live_test::ConnectTo(tap.address);
    brivane_live_test::SendInPieces(socket, half, 9);
  }  // closed midway
  serving.join();
  EXPECT_EQ(server.received[4], half);

  std::vector<std::string> lines;
  ASSERT_TRUE(tap.child().ReadUntil("#1 closed:", lines));
  EXPECT_EQ(tap.child().Stop(SIGINT), 0);
  std::string shown;
  for (const std::string& line : lines) shown += line + "\n";
  EXPECT_NE(shown.find("#1 open: client 127.0.0.1:"), std::string::npos) << shown;
  EXPECT_NE(shown.find("#1 → bytes 0-62: CQuitProcess [QuitProcess] type 18\n"
                       "  VersionOfCommand            1\n"
                       "  SequenceNumber              4\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("#1 → bytes 65-89: skipped, \"[\" without \"]\"\n"
                       "  \"noise between [NotifyOrde\"\n"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("#1 closed: the client closed the connection; → 90 bytes"),
            std::string::npos)
      << shown;
}

// A target that goes away while the client is still sending: the client is
// disconnected too, and the close says the target went first.
TEST(Tap, ClosesTheClientWhenTheTargetLeavesMidway) {
  std::string target;
  TcpSocket listener = brivane_live_test::ListenOnLoopback(target);
  Tap tap(target, {"--json"});
  ASSERT_FALSE(tap.address.empty()) << "the tap did not start";
  TcpSocket client = brivane_live_test::ConnectTo(tap.address);
  brivane_live_test::SendInPieces(client, "[QuitProcess]#", 14);
  std::string error;
  {
    TcpSocket peer = listener.Accept(error);
    char some[10];
    ASSERT_GT(peer.Receive(some, sizeof some, error), 0) << error;
  }  // the target closes after its first bytes
  std::thread sending([&client] {
    std::string flood;
    for (int n = 1; n <= 200; ++n) flood += UpScript(n);
    brivane_live_test::SendInPieces(client, flood, 4096);
  });
  EXPECT_EQ(brivane_live_test::ReceiveAll(client), "");  // the end, not a hang
  sending.join();

  std::vector<std::string> lines;
  ASSERT_TRUE(tap.child().ReadUntil("\"kind\": \"close\"", lines));
  // Whether the target's close came as an end or as a reset depends on
  // what it had left unread; either way the target went first.
  EXPECT_NE(Member(lines.back(), "reason").find("the target"), std::string::npos) << lines.back();
  EXPECT_EQ(tap.child().Stop(SIGTERM), 0);
}

TEST(Tap, ClosesTheClientWhenTheTargetCannotBeReached) {
  std::string target;
  brivane_live_test::ListenOnLoopback(target);  // closed at once: nobody listens there
  Tap tap(target, {"--json"});
  ASSERT_FALSE(tap.address.empty()) << "the tap did not start";
  TcpSocket client = brivane_live_test::ConnectTo(tap.address);
  EXPECT_EQ(brivane_live_test::ReceiveAll(client), "");
  std::vector<std::string> lines;
  ASSERT_TRUE(tap.child().ReadUntil("\"kind\": \"close\"", lines));
  EXPECT_EQ(Member(lines.front(), "kind"), "open");
  EXPECT_EQ(Member(lines.back(), "reason"), "cannot connect to the target: Connection refused");
  EXPECT_EQ(tap.child().Stop(SIGTERM), 0);
}

TEST(Tap, RefusesBadAddresses) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"tap", "127.0.0.1:0"}, "expected LISTEN_ADDR:PORT TARGET_ADDR:PORT"},
      {{"tap", "127.0.0.1", "127.0.0.1:1"}, "'127.0.0.1' is not HOST:PORT"},
      {{"tap", "127.0.0.1:0", "127.0.0.1:99999"}, "'99999' is not a port number"},
      {{"tap", "127.0.0.1:x", "127.0.0.1:1"}, "'x' is not a port number"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv{BRIVANE_TOOL_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    Child tool(argv);
    EXPECT_EQ(tool.Wait(), 2) << c.message;
  }
}

TEST(TapEvents, JsonOnOneLineKeepsStringsAndDropsTheLayout) {
  const struct {
    const char* pretty;
    const char* line;
  } cases[] = {
      {"{\n  \"a\": 1,\n  \"b\": [\n    2,\n    3\n  ]\n}", "{\"a\": 1, \"b\": [2, 3]}"},
      {"{\n  \"e\": [],\n  \"o\": {}\n}", "{\"e\": [], \"o\": {}}"},
      {"{\n  \"s\": \"two  blanks\\nand an escape\"\n}",
       "{\"s\": \"two  blanks\\nand an escape\"}"},
      {"\n    {\n      \"k\": \"v\"\n    }", "{\"k\": \"v\"}"},
  };
  for (const auto& c : cases) EXPECT_EQ(brivane_cli::JsonOnOneLine(c.pretty), c.line);
}

TEST(TapEvents, JsonEventsCarryTimeConnectionAndDirection) {
  const brivane_cli::TapFormat json(true);
  const brivane_cli::EventTime at{std::chrono::milliseconds(1765530942123LL)};
  EXPECT_EQ(json.Closed(at, 3, "the client closed the connection", 10, 20),
            "{\"time\": \"2025-12-12T09:15:42.123Z\", \"connection\": 3, \"kind\": \"close\", "
            "\"reason\": \"the client closed the connection\", \"bytes_up\": 10, "
            "\"bytes_down\": 20}\n");
  const brivane_cli::Skipped skipped{7, "x\ny", 3, brivane_cli::SkipKind::kNoFrame, "", "noise"};
  EXPECT_EQ(json.SkippedItem(at, 3, brivane_cli::Direction::kDown, skipped),
            "{\"time\": \"2025-12-12T09:15:42.123Z\", \"connection\": 3, \"direction\": \"down\", "
            "\"kind\": \"skipped\", \"offset\": 7, \"length\": 3, \"reason\": \"no-frame\", "
            "\"detail\": \"noise\", \"text\": \"x\\ny\", \"truncated\": false}\n");
}

TEST(TcpSocket, ParsesEndpoints) {
  const struct {
    const char* text;
    bool ok;
    const char* host;
    const char* port;
  } cases[] = {
      {"127.0.0.1:7000", true, "127.0.0.1", "7000"},
      {"[::1]:0", true, "::1", "0"},
      {":7000", true, "", "7000"},
      {"localhost:65535", true, "localhost", "65535"},
      {"localhost", false, "", ""},
      {"host:", false, "", ""},
      {"host:65536", false, "", ""},
      {"host:-1", false, "", ""},
  };
  for (const auto& c : cases) {
    brivane_cli::Endpoint endpoint;
    std::string error;
    EXPECT_EQ(brivane_cli::ParseEndpoint(c.text, endpoint, error), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(endpoint.host, c.host) << c.text;
    EXPECT_EQ(endpoint.port, c.port) << c.text;
  }
}

}  // namespace
