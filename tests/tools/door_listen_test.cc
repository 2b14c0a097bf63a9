// tarn_door --listen, the telnet demo: which node and player each caller
// gets, and the real server with real telnet clients on loopback.
#include "tools/door_listen.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "common/text_files.h"
#include "tests/support/pipe_run.h"
#include "tests/visit/visit_world.h"

namespace {

namespace fs = std::filesystem;

TEST(ListenSeats, TheLowestFreeNodeAndTheNextPlayerNotInAVisit) {
  std::vector<HostPlayer> players = SamplePlayers();
  players[2].RealName = "";  // a record TARN has emptied
  struct Case {
    const char* what;
    std::set<int> nodes, busy;
    int last;
    int node, player;
  } cases[] = {
      {"the first caller", {}, {}, -1, 1, 0},
      {"the next one", {1}, {0}, 0, 2, 1},
      {"a node left free in between", {1, 3}, {0, 1}, 1, 2, 3},
      {"an empty record is passed over", {2}, {1}, 1, 1, 3},
      {"round again from the first", {}, {}, 7, 1, 0},
      {"a player in a visit is passed over", {1}, {0, 3}, 7, 2, 1},
      {"every player in a visit", {1, 2, 3, 4, 5, 6, 7}, {0, 1, 3, 4, 5, 6, 7}, 3, 8, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ListenSeats seats{k.nodes, k.busy, k.last};
    EXPECT_EQ(NextFreeNode(seats), k.node);
    EXPECT_EQ(NextPlayer(seats, players), k.player);
  }
  EXPECT_EQ(NextPlayer({}, {}), -1) << "no player at all";
}

TEST(ListenSeats, ACallerIsThePlayerOnTheNodeWithTheTemplatesRatesAndMinutes) {
  HostPlayer pip = SamplePlayers()[Pip];
  DropFile sample = ListenCaller(nullptr, pip, 3, 9);
  EXPECT_TRUE(sample.Door32);
  EXPECT_FALSE(sample.Local);
  EXPECT_EQ(sample.CommType, 2);
  EXPECT_EQ(sample.Handle, 9);
  EXPECT_EQ(sample.RealName, "Peter Piper");
  EXPECT_EQ(sample.Alias, "Poor Pip");
  EXPECT_EQ(sample.Node, 3);
  EXPECT_EQ(sample.MinutesLeft, 60);
  EXPECT_EQ(sample.ConnectRate, 38400);
  EXPECT_EQ(DoorNodeInfo(sample, Pip, false).Port, 1);

  DropFile base = ParseDropFile({"0", "-1", "115200", "BBS", "1", "Sam Sysop", "Sam", "100", "90",
                                 "1", "7"},
                                true, "DOOR32.SYS");
  DropFile templated = ListenCaller(&base, pip, 2, 5);
  EXPECT_EQ(templated.MinutesLeft, 90);
  EXPECT_EQ(templated.ConnectRate, 115200);
  EXPECT_EQ(templated.RealName, "Peter Piper");
  EXPECT_EQ(templated.Node, 2);
  EXPECT_EQ(templated.Handle, 5);
  EXPECT_EQ(DoorNodeInfo(templated, Pip, false).Port, 1) << "the template's comm type 0";
}

// --- The real server ---

const std::string DoorProgram = TGC_BINARY_DIR "/tarn_door";
const std::string TelnetProgram = "/usr/bin/telnet";

// tarn_door --listen on a free port of loopback, on a terminal of its own as
// ./tools/run.sh --telnet runs it.
struct DemoServer {
  DemoServer(const SampleWorld& w, std::vector<std::string> more = {})
      : run(DoorProgram, Args(w, more)) {
    const std::string at = "to telnet callers on 127.0.0.1:";
    if (!run.WaitFor(at)) return;
    run.ReadFor(50);
    size_t from = run.Output().find(at) + at.size();
    port = run.Output().substr(from, run.Output().find(';', from) - from);
  }
  static std::vector<std::string> Args(const SampleWorld& w, std::vector<std::string> more) {
    more.insert(more.begin(), "--listen=0");
    more.insert(more.end(), {w.TarnDir, "/P0"});
    return more;
  }
  PtyRun run;
  std::string port;
};

// The caller's part up to the hall: the MORE prompts of the start.
void ReachTheHall(PtyRun& caller) {
  for (int more = 0; more < 3; ++more) {
    ASSERT_TRUE(caller.WaitForNext("MORE")) << caller.Output();
    caller.Send("\r");
  }
  ASSERT_TRUE(caller.WaitForNext("What is your choice?")) << caller.Output();
}

const char* const ClosedByServer = "Connection closed by foreign host.";

// Two telnet windows on one machine: each caller on its own node as the
// next player, the jackpot shared through CASINO.DAT, and Ctrl-C on the
// server's terminal ending every visit as a hang-up does.
TEST(TelnetDemo, TwoTelnetClientsShareTheJackpotAndCtrlCEndsBothVisits) {
  if (!fs::exists(TelnetProgram)) GTEST_SKIP() << "no telnet client (tools/install-deps.sh installs it)";
  VisitWorld world;
  world.w = MakeSampleWorld(world.root.str(), TGC_BINARY_DIR "/TGCASINO");
  DemoServer server(world.w);
  ASSERT_FALSE(server.port.empty()) << server.run.Output();
  auto telnet = [&] {
    return std::make_unique<PtyRun>(TelnetProgram, std::vector<std::string>{"127.0.0.1", server.port});
  };

  // Both reach the hall at once, as different players on different nodes.
  auto gareth = telnet();
  ReachTheHall(*gareth);
  auto ysolde = telnet();
  ReachTheHall(*ysolde);
  EXPECT_TRUE(server.run.WaitFor("node 1: Gareth the Bold (John Smith) from 127.0.0.1:"));
  EXPECT_TRUE(server.run.WaitFor("node 2: Lady Ysolde (Mary Jones) from 127.0.0.1:"));
  EXPECT_NE(gareth->Output().find("Gareth the Bold"), std::string::npos);
  EXPECT_EQ(gareth->Output().find("Lady Ysolde"), std::string::npos);
  EXPECT_NE(ysolde->Output().find("Lady Ysolde"), std::string::npos);
  EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1"))[0], "0");
  EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Tarn("INFO.2"))[0], "1");

  // Gareth feeds a coin to the slot machine and goes back to TARN.
  gareth->Send("3");
  ASSERT_TRUE(gareth->WaitForNext("Choose a Slot Menu option")) << gareth->Output();
  gareth->Send("I");
  ASSERT_TRUE(gareth->WaitForNext("into the machine")) << gareth->Output();
  gareth->Send("L");
  ASSERT_TRUE(gareth->WaitForNext("What is your choice?")) << gareth->Output();
  gareth->Send("Q");
  EXPECT_TRUE(gareth->WaitForNext(ClosedByServer)) << gareth->Output();
  gareth->Finish();
  EXPECT_TRUE(server.run.WaitFor("node 1: Gareth the Bold (John Smith) left (exit code 0)"));
  EXPECT_EQ(world.Config().JackpotAmount, 100'025);

  // The second window calls again: on the node now free, as the next
  // player, whose stats show the coin in the jackpot.
  ysolde->Send("Q");
  EXPECT_TRUE(ysolde->WaitForNext(ClosedByServer)) << ysolde->Output();
  ysolde->Finish();
  EXPECT_TRUE(server.run.WaitFor("node 2: Lady Ysolde (Mary Jones) left (exit code 0)"));
  auto pip = telnet();
  ReachTheHall(*pip);
  EXPECT_TRUE(server.run.WaitFor("node 1: Poor Pip (Peter Piper) from 127.0.0.1:"));
  pip->Send("V");
  ASSERT_TRUE(pip->WaitForNext("Slot JackPot")) << pip->Output();
  EXPECT_TRUE(pip->WaitForNext("100,025")) << pip->Output();
  auto rowan = telnet();
  ReachTheHall(*rowan);
  EXPECT_TRUE(server.run.WaitFor("node 2: Rich Rowan (Rowan Rich) from 127.0.0.1:"));

  // Ctrl-C on the server's terminal: both visits end as on a hang-up.
  server.run.Send("\x03");
  EXPECT_TRUE(pip->WaitForNext(ClosedByServer)) << pip->Output();
  EXPECT_TRUE(rowan->WaitForNext(ClosedByServer)) << rowan->Output();
  Finished end = server.run.Finish();
  EXPECT_EQ(end.exitCode, 0) << end.output;
  EXPECT_NE(end.output.find("node 1: Poor Pip (Peter Piper) left (exit code 1)"), std::string::npos);
  EXPECT_NE(end.output.find("node 2: Rich Rowan (Rowan Rich) left (exit code 1)"), std::string::npos);
  EXPECT_NE(end.output.find("tarn_door: every visit has ended"), std::string::npos);
  pip->Finish();
  rowan->Finish();

  for (uint8_t record : {Gareth, Ysolde, Pip, Rowan}) {
    SCOPED_TRACE(SamplePlayers()[record].Name);
    EXPECT_EQ(world.PlayerOnDisk(record).On_Now, 0);
  }
  EXPECT_EQ(world.PlayerOnDisk(Gareth).GoldInHand, 50'000 - 25);
  std::vector<CasinoPlayer> book = world.DayBook();
  ASSERT_EQ(book.size(), 4u) << "every visit's record saved";
  for (const CasinoPlayer& p : book) EXPECT_EQ(p.VisitsToday, 1) << p.RealName;
  EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1"))[0], std::to_string(Pip));
  EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Tarn("INFO.2")).size(), 14u);
  EXPECT_EQ(world.Config().JackpotAmount, 100'025);
}

// A connection of the test's own: what the server sends, raw.
int Connect(const std::string& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(std::stoi(port)));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A world of one player: the second caller finds no player free and is
// told so; the template's minutes reach the INFO file; SIGTERM stops the
// server as Ctrl-C does.
TEST(TelnetDemo, ACallerFindingEveryPlayerInAVisitIsToldSo) {
  VisitWorld world;
  world.w = MakeSampleWorld(world.root.str(), TGC_BINARY_DIR "/TGCASINO");
  // Poor Pip alone, who is married to nobody the file would lack.
  WriteBytes(world.Tarn("PLAYER.DAT"),
             ReadBytes(world.Tarn("PLAYER.DAT")).substr(Pip * HostPlayerSize, HostPlayerSize));
  std::string templ = world.root.str() + "/DOOR32.SYS";
  WriteTextLinesAtomically(SystemFileSystem(), templ,
                           {"2", "0", "38400", "BBS", "1", "Any One", "Any", "100", "90", "1", "1"});
  DemoServer server(world.w, {"--template=" + templ});
  ASSERT_FALSE(server.port.empty()) << server.run.Output();

  int first = Connect(server.port);
  ASSERT_GE(first, 0);
  ByteReader pip(first);
  ASSERT_TRUE(pip.WaitForNext("MORE")) << pip.Output();
  EXPECT_EQ(ReadTextLines(SystemFileSystem(), world.Tarn("INFO.1"))[4], "90");

  int second = Connect(server.port);
  ASSERT_GE(second, 0);
  ByteReader late(second);
  EXPECT_TRUE(late.ReadToEnd());
  EXPECT_EQ(late.Output(), std::string(NoPlayerFreeLine) + "\r\n");
  EXPECT_TRUE(server.run.WaitFor("found every player in a visit"));

  kill(server.run.Pid(), SIGTERM);
  EXPECT_TRUE(pip.ReadToEnd());
  Finished end = server.run.Finish();
  EXPECT_EQ(end.exitCode, 0) << end.output;
  EXPECT_NE(end.output.find("node 1: Poor Pip (Peter Piper) left (exit code 1)"), std::string::npos);
  EXPECT_EQ(world.PlayerOnDisk(0).On_Now, 0);
  ::close(first);
  ::close(second);
}

}  // namespace
