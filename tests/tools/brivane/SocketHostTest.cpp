// SPDX-License-Identifier: MIT
// The socket host example against a tiny peer: commands cut across many
// writes, with noise between, are answered one by one, and the host ends
// when the peer closes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "LiveSupport.h"

namespace {

using brivane_live_test::Child;

std::string Quit(int sequence) {
  return "[QuitProcess]#VersionOfCommand=2#SequenceNumber=" + std::to_string(sequence) +
         "#[QuitProcess]\r\n";
}

// The reply the host must give to Quit(sequence): the same sequence number with result 0.
std::string Answer(int sequence) {
  return "[AscQuitProcess]#VersionOfCommand=2#SequenceNumber=" + std::to_string(sequence) +
         "#Result=0: Success#[AscQuitProcess]\r\n";
}

TEST(SocketHost, AnswersEachQuitAndEndsWhenThePeerCloses) {
  std::string address;
  brivane_cli::TcpSocket listener = brivane_live_test::ListenOnLoopback(address);
  const std::string temp = std::string(BRIVANE_TEST_TEMP) + "/socket-host";
  mkdir(temp.c_str(), 0700);
  // Splitting at the last colon keeps any colon before the port inside the host part.
  const size_t colon = address.rfind(':');
  Child host({BRIVANE_SOCKET_HOST_PATH, address.substr(0, colon), address.substr(colon + 1)},
             {"TEMP=" + temp});
  std::string error;
  brivane_cli::TcpSocket peer = listener.Accept(error);
  ASSERT_TRUE(peer.Valid()) << error;

  // The leading "hello " is noise the host must report as skipped, and the MiniLabStatus frame
  // between the two quits is shown but not answered, so exactly two answers come back.
  const std::string sent =
      "hello " + Quit(41) + "[MiniLabStatus]#StoreNumber=1#[MiniLabStatus]\r\n" + Quit(42);
  // Sending in pieces of three bytes cuts every frame across several writes, so the host has to
  // join them before it can parse a command.
  ASSERT_TRUE(brivane_live_test::SendInPieces(peer, sent, 3));
  // Shutting down the send side tells the host the peer is done; ReceiveAll returns only once the
  // host closes, after which its exit status must be zero.
  peer.ShutdownSend();
  EXPECT_EQ(brivane_live_test::ReceiveAll(peer), Answer(41) + Answer(42));
  EXPECT_EQ(host.Wait(), 0);

  const std::string shown = host.Rest();
  EXPECT_NE(shown.find("bytes 0-4 skipped"), std::string::npos) << shown;
  EXPECT_NE(shown.find(": [MiniLabStatus]\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("connection closed\n"), std::string::npos) << shown;
}

}  // namespace
