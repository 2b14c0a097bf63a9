// tarn_door, TARN's stand-in on a Linux BBS: the drop files it reads, the
// INFO file it writes, and whole visits through it on the transports a BBS
// hands over: its pseudo-terminal, an inherited socket, a port to connect to.
#include "common/text_files.h"
#include "tests/door/door_harness.h"
#include "tests/support/pipe_run.h"
#include "tests/visit/visit_world.h"
#include "tools/bbs_door.h"
#include "tools/sample_world.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;

// DOOR.SYS as a BBS writes it: 52 lines, or 31 in the short form (no alias).
std::vector<std::string> DoorSys(const std::string& port, int node, const std::string& name,
                                 int minutes, const std::string& alias, size_t lines = 52) {
  std::vector<std::string> d(52, "");
  d[0] = port;
  d[1] = "38400";
  d[2] = "8";
  d[3] = std::to_string(node);
  d[4] = "115200";
  d[9] = name;
  d[14] = "100";
  d[17] = std::to_string(minutes * 60);
  d[18] = std::to_string(minutes);
  d[19] = "GR";
  d[20] = "24";
  d[34] = "Sam Sysop";
  d[35] = alias;
  d.resize(lines);
  return d;
}

// DOOR32.SYS: 11 lines.
std::vector<std::string> Door32Sys(int commType, int handle, const std::string& name,
                                   const std::string& alias, int minutes, int node) {
  return {std::to_string(commType), std::to_string(handle), "38400", "Linux BBS 1.0", "7",
          name, alias, "100", std::to_string(minutes), "1", std::to_string(node)};
}

TEST(DropFiles, BothKindsGiveTheCallerNodeTimeAndLine) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    bool door32;
    DropFile want;
  } cases[] = {
      {"DOOR.SYS", DoorSys("COM1:", 3, "JOHN SMITH", 45, "Gareth"), false,
       {false, false, 1, -1, -1, 38400, 115200, "JOHN SMITH", "Gareth", 45, 3}},
      {"short DOOR.SYS, the sysop at the console", DoorSys("COM0:", 1, "Sam Sysop", 90, "x", 31),
       false, {false, true, 0, -1, -1, 38400, 115200, "Sam Sysop", "", 90, 1}},
      {"DOOR32.SYS telnet", Door32Sys(2, 7, "Mary Jones", "Lady Ysolde", 30, 4), true,
       {true, false, 0, 2, 7, 38400, 38400, "Mary Jones", "Lady Ysolde", 30, 4}},
      {"DOOR32.SYS local", Door32Sys(0, 0, "Sam Sysop", "Sysop Sam", 999, 1), true,
       {true, true, 0, 0, 0, 38400, 38400, "Sam Sysop", "Sysop Sam", 999, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DropFile d = ParseDropFile(k.lines, k.door32, "DROP");
    EXPECT_EQ(d.Door32, k.want.Door32);
    EXPECT_EQ(d.Local, k.want.Local);
    EXPECT_EQ(d.ComPort, k.want.ComPort);
    EXPECT_EQ(d.CommType, k.want.CommType);
    EXPECT_EQ(d.Handle, k.want.Handle);
    EXPECT_EQ(d.ConnectRate, k.want.ConnectRate);
    EXPECT_EQ(d.PortRate, k.want.PortRate);
    EXPECT_EQ(d.RealName, k.want.RealName);
    EXPECT_EQ(d.Alias, k.want.Alias);
    EXPECT_EQ(d.MinutesLeft, k.want.MinutesLeft);
    EXPECT_EQ(d.Node, k.want.Node);
  }
}

// A rate is its leading digits, however many the BBS writes: one too large
// stops at the 32-bit limit, and never turns negative.
TEST(DropFiles, ARateOfManyDigitsStopsWithinItsThirtyTwoBits) {
  const std::pair<const char*, int32_t> rates[] = {
      {"38400N81", 38400},         {"", 0},
      {"2147483647", 2147483647},  {"2147483648", 2147483647},
      {"2147483650x", 2147483647}, {"99999999999999999999", 2147483647},
  };
  for (const auto& [line, rate] : rates) {
    std::vector<std::string> lines = Door32Sys(2, 7, "Mary Jones", "", 30, 4);
    lines[2] = line;
    EXPECT_EQ(ParseDropFile(lines, true, "DROP").ConnectRate, rate) << line;
  }
}

TEST(DropFiles, ADamagedFileIsRefusedNamingTheFileAndTheLine) {
  std::vector<std::string> badNode = DoorSys("COM1:", 3, "JOHN SMITH", 45, "");
  badNode[3] = "three";
  std::vector<std::string> badType = Door32Sys(5, 7, "Mary Jones", "", 30, 4);
  struct Case {
    std::vector<std::string> lines;
    bool door32;
    std::string message;
  } cases[] = {
      {badNode, false, "/bbs/DOOR.SYS line 4 (node): \"three\" is not a number"},
      {{"COM1:", "38400"}, false, "/bbs/DOOR.SYS has 2 lines; DOOR.SYS has 52 (31 in its short form)"},
      {DoorSys("LOCAL", 3, "A", 45, ""), false,
       "/bbs/DOOR.SYS line 1 (comm port): \"LOCAL\" is not COM0: to COM9:"},
      {badType, true, "/bbs/DOOR.SYS line 1 (comm type): 5 is none of 0 local, 1 serial, 2 telnet"},
      {{"2", "7", "38400"}, true, "/bbs/DOOR.SYS has 3 lines; DOOR32.SYS has 11"},
  };
  for (const Case& k : cases) {
    try {
      ParseDropFile(k.lines, k.door32, "/bbs/DOOR.SYS");
      ADD_FAILURE() << "accepted: " << k.message;
    } catch (const DropFileError& e) {
      EXPECT_EQ(std::string(e.what()), k.message);
    }
  }
}

TEST(DropFiles, DoorThirtyTwoIsKnownByItsNameOrItsFirstLine) {
  TempDir dir;
  WriteTextLinesAtomically(SystemFileSystem(), dir.file("door32.sys"),
                           Door32Sys(2, 9, "Mary Jones", "", 30, 4));
  WriteTextLinesAtomically(SystemFileSystem(), dir.file("dropfile"),
                           Door32Sys(1, 9, "Mary Jones", "", 30, 4));
  WriteTextLinesAtomically(SystemFileSystem(), dir.file("DOOR.SYS"),
                           DoorSys("COM2:", 5, "JOHN SMITH", 45, ""));
  EXPECT_EQ(ReadDropFile(dir.file("DOOR32.SYS")).Handle, 9);  // found in any case
  EXPECT_EQ(ReadDropFile(dir.file("dropfile")).CommType, 1);
  EXPECT_EQ(ReadDropFile(dir.file("DOOR.SYS")).ComPort, 2);
  EXPECT_THROW(ReadDropFile(dir.file("NONE.SYS")), DropFileError);
}

TEST(TarnDoor, FindsTheCallerByRealNameThenByAliasInAnyCase) {
  VisitWorld world;
  auto find = [&](const std::string& name, const std::string& alias) {
    DropFile d;
    d.RealName = name;
    d.Alias = alias;
    return FindTarnPlayer(world.w.TarnDir, d);
  };
  EXPECT_EQ(find("JOHN SMITH", ""), Gareth);
  EXPECT_EQ(find("mary jones", "Poor Pip"), Ysolde);
  EXPECT_EQ(find("Unknown Caller", "rich rowan"), Rowan);
  EXPECT_EQ(find("Unknown Caller", "Nobody"), -1);
  EXPECT_EQ(find("", ""), -1);
}

TEST(TarnDoor, WritesTheInfoFileTarnWouldWrite) {
  DropFile d = ParseDropFile(DoorSys("COM2:", 3, "John Smith", 45, "Gareth"), false, "D");
  NodeInfo info = DoorNodeInfo(d, Gareth, false);
  EXPECT_EQ(FormatNodeInfo(info, static_cast<uint16_t>(info.Minutes)),
            (std::vector<std::string>{"0", "1", "RIP NO", "FAIRY NO", "45", "John Smith", "John",
                                      "Smith", "2", "38400", "115200", "ANSI", "Playing TARN",
                                      "CLEAN MODE ON"}));
  EXPECT_EQ(DoorNodeInfo(d, Gareth, true).Port, 0) << "the sysop at the console: a local visit";
  d = ParseDropFile(Door32Sys(2, 9, "Mary Jones", "", 100000, 4), true, "D");
  EXPECT_EQ(DoorNodeInfo(d, Ysolde, false).Port, 1) << "a remote caller";
  EXPECT_EQ(DoorNodeInfo(d, Ysolde, false).Minutes, 32767);
  // What BBS software writes for every standard-I/O door is a caller too.
  for (bool door32 : {false, true}) {
    d = door32 ? ParseDropFile(Door32Sys(0, -1, "Mary Jones", "", 546, 1), true, "D")
               : ParseDropFile(DoorSys("COM0:", 1, "Mary Jones", 45, ""), false, "D");
    ASSERT_TRUE(d.Local);
    EXPECT_EQ(DoorNodeInfo(d, Ysolde, false).Port, 1) << (door32 ? "comm type 0" : "COM0:");
  }
}

TEST(TarnDoor, StartsTheModuleFromTarnsEntryWithTheTransport) {
  VisitWorld world;
  std::string tarn = world.w.TarnDir.substr(0, world.w.TarnDir.size() - 1);
  std::vector<std::string> base = {world.w.Program, "/N4", "/G" + tarn};
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> all = base;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  EXPECT_EQ(DoorModuleArgs(world.w.TarnDir, 4, {DoorTransport::Stdio, -1, false}, {"/P0"}),
            with({"/P0"}));
  EXPECT_EQ(DoorModuleArgs(world.w.TarnDir, 4, {DoorTransport::Socket, 7, true}, {}),
            with({"/H7", "/T"}));
  EXPECT_EQ(DoorModuleArgs(world.w.TarnDir, 4, {DoorTransport::Connect, 5, false}, {"/U"}),
            with({"/H5", "/U"}));
  fs::remove(world.Tarn("3RDPARTY.DAT"));
  WriteTextLinesAtomically(SystemFileSystem(), world.Tarn("3RDPARTY.DAT"),
                           {"/bbs/other/DOOR /N*", "Another Game"});
  EXPECT_TRUE(DoorModuleArgs(world.w.TarnDir, 4, {}, {}).empty());
}

// --- Whole visits through the real tarn_door and TGCASINO ---

const std::string DoorProgram = TGC_BINARY_DIR "/tarn_door";

struct DoorWorld {
  DoorWorld() : w(MakeSampleWorld(root.str(), TGC_BINARY_DIR "/TGCASINO")) {
    // No INFO file yet: the door writes it.
    fs::remove(w.TarnDir + "INFO.1");
  }
  std::string Drop(const std::vector<std::string>& lines, const std::string& name) {
    WriteTextLinesAtomically(SystemFileSystem(), bbs.file(name), lines);
    return bbs.file(name);
  }
  HostPlayer PlayerOnDisk(uint8_t record) const {
    return DecodeHostPlayer(
        ReadBytes(w.TarnDir + "PLAYER.DAT").substr(record * HostPlayerSize, HostPlayerSize));
  }
  std::vector<std::string> Info(int node) const {
    return ReadTextLines(SystemFileSystem(), w.TarnDir + "INFO." + std::to_string(node));
  }
  TempDir root, bbs;
  SampleWorld w;
};

// In a PtyRun's child that has set its descriptors up: the program of
// args[0] with args; 127 when it cannot be started.
int Exec(std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  return 127;
}

// A BBS's door port on loopback, for --connect: the connection tarn_door
// makes is the caller's.
struct BbsPort {
  BbsPort() {
    server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (server < 0 || ::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server, 1) != 0)
      throw std::runtime_error("no port to listen on");
    socklen_t length = sizeof address;
    ::getsockname(server, reinterpret_cast<sockaddr*>(&address), &length);
    port = std::to_string(ntohs(address.sin_port));
  }
  ~BbsPort() {
    if (server >= 0) ::close(server);
  }
  // The door's connection, or -1 when none came in time.
  int Accept() {
    pollfd p{server, POLLIN, 0};
    if (::poll(&p, 1, 20'000) != 1) return -1;
    int connection = ::accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
    ::close(server);
    server = -1;
    return connection;
  }
  int server = -1;
  std::string port;
};

// tarn_door with its caller on a socket whose other end the test holds (the
// BBS's side): the door's standard input and output, an inherited socket
// (--socket, the descriptor in DOOR32.SYS line 2), or the connection it
// makes to the BBS's port (--connect). Standard error is the terminal's.
struct CallerOnASocket {
  enum Kind { StandardIo, Inherited, Connected };
  explicit CallerOnASocket(Kind k) : kind(k) {
    if (k == Connected) bbsPort.emplace();
  }
  // The transport's option, if it has one, goes first.
  std::vector<std::string> Args(std::vector<std::string> rest) const {
    if (kind == Inherited)
      rest.insert(rest.begin(), namedFd ? "--socket=" + std::to_string(pair.kit()) : "--socket");
    if (kind == Connected) rest.insert(rest.begin(), "--connect=" + bbsPort->port);
    return rest;
  }
  // DOOR32.SYS line 2.
  int Handle() const { return kind == Inherited ? pair.kit() : 0; }
  bool Start(const std::vector<std::string>& rest) {
    std::vector<std::string> args = Args(rest);
    args.insert(args.begin(), DoorProgram);
    if (kind == StandardIo) {
      run = std::make_unique<PtyRun>([&] {
        ::dup2(pair.kit(), STDIN_FILENO);
        ::dup2(pair.kit(), STDOUT_FILENO);
        return Exec(args);
      });
    } else {
      PtyOptions options;
      if (kind == Inherited) options.Inherit = {pair.kit()};
      run = std::make_unique<PtyRun>(DoorProgram, std::vector<std::string>(args.begin() + 1, args.end()),
                                     options);
    }
    if (!run->Started()) return false;
    ::close(pair.fds[0]);
    pair.fds[0] = -1;
    int fd = kind == Connected ? bbsPort->Accept() : pair.test();
    connection = kind == Connected ? fd : -1;
    caller = std::make_unique<ByteReader>(fd);
    return fd >= 0;
  }
  // The caller hangs up: the BBS's side of the socket closes.
  void HangUp() {
    if (kind == Connected) {
      ::close(connection);
      connection = -1;
    } else {
      pair.CloseTestEnd();
    }
  }
  ~CallerOnASocket() {
    if (connection >= 0) ::close(connection);
  }
  Kind kind;
  bool namedFd = false;  // --socket=FD rather than DOOR32.SYS line 2
  SocketPair pair;
  std::optional<BbsPort> bbsPort;
  int connection = -1;
  std::unique_ptr<PtyRun> run;
  std::unique_ptr<ByteReader> caller;
};

// The caller's part of a visit that leaves at once: the MORE prompts of the
// start, then the hall's Q. The keys end in Enter as the transport sends it.
// The caller is a PtyRun or a ByteReader on the BBS's end of a socket.
template <typename Caller>
void ReachTheHall(Caller& caller, const std::string& enter) {
  for (int more = 0; more < 3; ++more) {
    ASSERT_TRUE(caller.WaitForNext("MORE")) << caller.Output();
    caller.Send(enter);
  }
  ASSERT_TRUE(caller.WaitForNext("What is your choice?")) << caller.Output();
}
template <typename Caller>
void LeaveAtOnce(Caller& caller, const std::string& enter) {
  ReachTheHall(caller, enter);
  caller.Send("Q");
}

// A BBS running the door on its pseudo-terminal with DOOR.SYS: the caller's
// screen is the terminal, nothing else is handed over, and the caller sees
// no status line.
TEST(TarnDoorVisit, OnTheBbssPseudoTerminal) {
  DoorWorld world;
  std::string drop = world.Drop(DoorSys("COM1:", 2, "JOHN SMITH", 45, "Gareth"), "DOOR.SYS");
  PtyRun run(DoorProgram, {drop, world.w.TarnDir, "/P0"});
  ASSERT_TRUE(run.Started());
  LeaveAtOnce(run, "\r");
  Finished end = run.Finish();
  EXPECT_EQ(end.exitCode, 0) << end.output;
  EXPECT_NE(end.output.find("Returning to "), std::string::npos);
  EXPECT_EQ(end.output.find("Time left"), std::string::npos) << "a status line on the caller's screen";

  std::vector<std::string> info = world.Info(2);
  ASSERT_EQ(info.size(), 14u);
  EXPECT_EQ(info[0], "0");
  EXPECT_EQ(info[4], "45");
  EXPECT_EQ(info[5], "JOHN SMITH");
  EXPECT_EQ(info[8], "1");
  EXPECT_EQ(world.PlayerOnDisk(Gareth).On_Now, 0);
  EXPECT_EQ(DecodeCasinoPlayer(ReadBytes(world.w.CasinoDir + "TGCPLAY.DAT")).RealName,
            "John Smith");
}

// The sysop keys as a PC terminal sends them; a caller's are keys like any
// other, which the module swallows as escape sequences.
const std::string F1 = "\x1bOP", F2 = "\x1bOQ", F7 = "\x1b[18~", F8 = "\x1b[19~",
                  F10 = "\x1b[21~";

// Synchronet writes comm type 0 (handle -1) into the DOOR32.SYS of every
// standard-I/O door, and a BBS may write COM0: into DOOR.SYS: the caller is
// on standard input and output all the same, never the sysop at a console.
TEST(TarnDoorVisit, ACommTypeZeroDropFileOnStandardIoIsACallerNotTheSysop) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    const char* name;
  } cases[] = {
      {"DOOR32.SYS of comm type 0", Door32Sys(0, -1, "Mary Jones", "Lady Ysolde", 546, 1),
       "DOOR32.SYS"},
      {"DOOR.SYS on COM0:", DoorSys("COM0:", 1, "Mary Jones", 546, "Lady Ysolde"), "DOOR.SYS"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DoorWorld world;
    PtyRun run(DoorProgram, {world.Drop(k.lines, k.name), world.w.TarnDir, "/P0"});
    ASSERT_TRUE(run.Started());
    ReachTheHall(run, "\r");
    ASSERT_TRUE(run.WaitForScreen("What is your choice?"));
    EXPECT_EQ(run.Screen().Row(25).find("Time left"), std::string::npos) << run.ScreenText();
    // F7 F7 F8 would leave five minutes more, F10 would throw the caller out.
    run.Send(F1 + F2 + F7 + F7 + F8 + F10 + "Q");
    Finished end = run.Finish();
    EXPECT_EQ(end.exitCode, 0) << end.output;
    EXPECT_NE(end.output.find("Returning to "), std::string::npos);
    EXPECT_EQ(end.output.find("Time left"), std::string::npos) << "a status line";
    EXPECT_EQ(end.output.find("F2 Caller"), std::string::npos) << "the sysop's help line";
    EXPECT_EQ(end.output.find("SYSOP has terminated"), std::string::npos);
    std::vector<std::string> info = world.Info(1);
    ASSERT_EQ(info.size(), 14u);
    EXPECT_EQ(info[4], "546") << "the caller's F7 and F8 changed the time";
    EXPECT_EQ(info[8], "1") << "a remote port";
    EXPECT_EQ(world.PlayerOnDisk(Ysolde).On_Now, 0);
  }
}

// --local is the sysop at the console: the status line on row 25, and the
// sysop keys work.
TEST(TarnDoorVisit, WithLocalTheSysopHasTheStatusLineAndTheKeys) {
  DoorWorld world;
  std::string drop =
      world.Drop(Door32Sys(0, -1, "Mary Jones", "Lady Ysolde", 546, 1), "DOOR32.SYS");
  PtyRun run(DoorProgram, {"--local", drop, world.w.TarnDir, "/P0"});
  ASSERT_TRUE(run.Started());
  ReachTheHall(run, "\r");
  ASSERT_TRUE(run.WaitForScreen("Time left 546")) << run.ScreenText();
  EXPECT_NE(run.Screen().Row(25).find("Time left 546"), std::string::npos) << run.ScreenText();
  run.Send(F7 + F7);
  ASSERT_TRUE(run.WaitForScreen("Time left 556")) << run.ScreenText();
  run.Send(F8);
  ASSERT_TRUE(run.WaitForScreen("Time left 551")) << run.ScreenText();
  run.Send(F1);
  ASSERT_TRUE(run.WaitForScreen("F2 Caller")) << run.ScreenText();
  run.Send(F10);
  Finished end = run.Finish();
  EXPECT_EQ(end.exitCode, 1) << end.output;
  EXPECT_NE(end.output.find("Sorry, the SYSOP has terminated"), std::string::npos);
  std::vector<std::string> info = world.Info(1);
  ASSERT_EQ(info.size(), 14u);
  EXPECT_EQ(info[4], "551");
  EXPECT_EQ(info[8], "0") << "a local visit";
  EXPECT_EQ(world.PlayerOnDisk(Ysolde).On_Now, 0) << "the sysop's F10 ends the session too";
}

// The BBS's SIGHUP on a hang-up, sent to tarn_door, reaches the module,
// which saves the record and writes the INFO file back; tarn_door then ends
// the player's TARN session.
TEST(TarnDoorVisit, AHangUpOnThePseudoTerminalEndsTheVisitWithItsRecordSaved) {
  for (int signal : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal == SIGHUP ? "SIGHUP" : "SIGTERM");
    DoorWorld world;
    std::string drop = world.Drop(DoorSys("COM1:", 2, "Bert Broken", 45, ""), "DOOR.SYS");
    PtyRun run(DoorProgram, {drop, world.w.TarnDir, "/P0"});
    ASSERT_TRUE(run.Started());
    for (int more = 0; more < 3; ++more) {
      ASSERT_TRUE(run.WaitForNext("MORE")) << run.Output();
      run.Send("\r");
    }
    ASSERT_TRUE(run.WaitForNext("What is your choice?"));
    struct stat written {};
    ASSERT_EQ(::stat((world.w.TarnDir + "INFO.2").c_str(), &written), 0);
    kill(run.Pid(), signal);  // tarn_door's own process
    Finished end = run.Finish();
    EXPECT_EQ(end.exitCode, 1) << end.output;
    EXPECT_EQ(end.signal, 0) << "tarn_door died of it";
    HostPlayer after = world.PlayerOnDisk(Bert);
    EXPECT_EQ(after.On_Now, 0) << "tarn_door ends the player's session";
    EXPECT_EQ(after.HitPoints, 10) << "the repairs were committed";
    ASSERT_EQ(world.Info(2).size(), 14u);
    struct stat back {};
    ASSERT_EQ(::stat((world.w.TarnDir + "INFO.2").c_str(), &back), 0);
    EXPECT_NE(back.st_ino, written.st_ino) << "the module wrote INFO.2 back: the signal reached it";
  }
}

// A module that dies (here of SIGKILL) still ends the player's session;
// tarn_door says so on standard error and exits as a shell would.
TEST(TarnDoorVisit, AModuleKilledEndsThePlayersSessionAllTheSame) {
  DoorWorld world;
  std::string drop = world.Drop(DoorSys("COM1:", 2, "John Smith", 45, ""), "DOOR.SYS");
  PtyRun run(DoorProgram, {drop, world.w.TarnDir, "/P0"});
  ASSERT_TRUE(run.Started());
  ReachTheHall(run, "\r");
  ASSERT_EQ(world.PlayerOnDisk(Gareth).On_Now, 1) << "the visit marks the player on line";
  std::string children;
  std::ifstream("/proc/" + std::to_string(run.Pid()) + "/task/" + std::to_string(run.Pid()) +
                "/children") >> children;
  ASSERT_FALSE(children.empty()) << "tarn_door runs the module as its child";
  kill(std::stoi(children), SIGKILL);
  Finished end = run.Finish();
  EXPECT_EQ(end.exitCode, 128 + SIGKILL) << end.output;
  EXPECT_NE(end.output.find("TGCASINO ended by signal 9"), std::string::npos) << end.output;
  EXPECT_EQ(world.PlayerOnDisk(Gareth).On_Now, 0);
}

// The sockets a process holds open.
int SocketsHeldBy(int pid) {
  int sockets = 0;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
    std::error_code error;
    if (fs::read_symlink(fd.path(), error).string().starts_with("socket:")) ++sockets;
  }
  return sockets;
}

// A caller who hangs up right behind a slot pull, on each transport: the
// whole door ends within a second, the round settled and saved (the coin
// in the jackpot, the gold in PLAYER.DAT as the day book counts it), and
// the player off-line in TARN.
TEST(TarnDoorVisit, AHangUpOnEveryTransportEndsTheDoorWithinASecond) {
  enum Transport { PseudoTerminal, Inherited, Connected } transports[] = {PseudoTerminal, Inherited,
                                                                          Connected};
  for (Transport transport : transports) {
    SCOPED_TRACE(transport == PseudoTerminal ? "the BBS's pseudo-terminal"
                 : transport == Inherited    ? "an inherited socket"
                                             : "a connection to the BBS");
    DoorWorld world;
    auto play = [](auto& caller, const std::string& enter) {
      ReachTheHall(caller, enter);
      caller.Send("3");
      ASSERT_TRUE(caller.WaitForNext("Choose a Slot Menu option")) << caller.Output();
      caller.Send("I");
      ASSERT_TRUE(caller.WaitForNext("into the machine")) << caller.Output();
      caller.Send("P");
    };
    std::unique_ptr<PtyRun> pty;
    std::unique_ptr<CallerOnASocket> on;
    long long hungUp = 0;
    if (transport == PseudoTerminal) {
      std::string drop = world.Drop(DoorSys("COM1:", 2, "John Smith", 45, ""), "DOOR.SYS");
      pty = std::make_unique<PtyRun>(DoorProgram, std::vector<std::string>{drop, world.w.TarnDir, "/P0"});
      ASSERT_TRUE(pty->Started());
      play(*pty, "\r");
      hungUp = SteadyMs();
      pty->HangUp();
    } else {
      on = std::make_unique<CallerOnASocket>(transport == Inherited ? CallerOnASocket::Inherited
                                                                    : CallerOnASocket::Connected);
      std::string drop =
          world.Drop(Door32Sys(2, on->Handle(), "John Smith", "", 45, 2), "DOOR32.SYS");
      ASSERT_TRUE(on->Start({"--raw", drop, world.w.TarnDir, "/P0"}));
      play(*on->caller, "\r");
      EXPECT_EQ(SocketsHeldBy(on->run->Pid()), 0) << "tarn_door keeps a copy of the caller's socket";
      hungUp = SteadyMs();
      on->HangUp();
      pty = std::move(on->run);
    }
    Finished end = pty->Finish(1);
    EXPECT_LT(SteadyMs() - hungUp, 1000);
    EXPECT_EQ(end.exitCode, 1) << end.output;
    EXPECT_EQ(world.PlayerOnDisk(Gareth).On_Now, 0);
    EXPECT_EQ(DecodeCasinoPlayer(ReadBytes(world.w.CasinoDir + "TGCPLAY.DAT")).GoldWonLost,
              world.PlayerOnDisk(Gareth).GoldInHand - 50'000);
    EXPECT_EQ(ParseCasinoConfig(ReadTextLines(SystemFileSystem(), world.w.CasinoDir + "CASINO.DAT"))
                  .JackpotAmount,
              100'025);
    EXPECT_EQ(world.Info(2).size(), 14u);
  }
}

// DOOR32.SYS names the caller's socket, which the door inherits; the BBS
// hands its telnet connection over as it is, so the module speaks telnet.
// There is no terminal: no status line, no sysop keys.
TEST(TarnDoorVisit, OnAnInheritedTelnetSocket) {
  DoorWorld world;
  SocketPair caller;
  std::string drop = world.Drop(Door32Sys(2, caller.kit(), "Mary Jones", "Lady Ysolde", 50, 3),
                                "DOOR32.SYS");
  PtyOptions options;
  options.Inherit = {caller.kit()};
  PipeRun run(DoorProgram, {"--socket", drop, world.w.TarnDir, "/P0"}, options);
  ASSERT_TRUE(run.Started());
  ::close(caller.fds[0]);
  caller.fds[0] = -1;
  ByteReader bbs(caller.test());
  LeaveAtOnce(bbs, "\r\n");  // telnet's Enter
  EXPECT_TRUE(bbs.ReadToEnd()) << "the socket stays open until the module ends";
  Finished end = run.Finish();
  EXPECT_EQ(end.exitCode, 0) << end.output;
  EXPECT_NE(bbs.Output().find("Returning to "), std::string::npos);
  EXPECT_EQ(bbs.Output().find("Time left"), std::string::npos);
  EXPECT_EQ(bbs.Output().rfind("\xFF\xFB\x01", 0), 0u) << "the module offers telnet's echo first";
  std::vector<std::string> info = world.Info(3);
  ASSERT_EQ(info.size(), 14u);
  EXPECT_EQ(info[0], std::to_string(Ysolde));
  EXPECT_EQ(info[4], "50");
  EXPECT_EQ(world.PlayerOnDisk(Ysolde).On_Now, 0);
}

// A door server that hands the caller's socket over as the door's standard
// input (as inetd does) names descriptor 0: the module must get the socket,
// not the /dev/null the door puts on its standard input and output.
TEST(TarnDoorVisit, OnASocketHandedOverAsStandardInput) {
  DoorWorld world;
  SocketPair caller;
  std::string drop =
      world.Drop(Door32Sys(2, 0, "Mary Jones", "Lady Ysolde", 50, 3), "DOOR32.SYS");
  std::vector<std::string> args = {DoorProgram, "--socket=0", drop, world.w.TarnDir, "/P0"};
  PtyRun run([&] {
    ::dup2(caller.kit(), STDIN_FILENO);
    return Exec(args);
  });
  ASSERT_TRUE(run.Started());
  ::close(caller.fds[0]);
  caller.fds[0] = -1;
  ByteReader bbs(caller.test());
  LeaveAtOnce(bbs, "\r\n");
  EXPECT_TRUE(bbs.ReadToEnd()) << "the socket stays open until the module ends";
  Finished end = run.Finish();
  EXPECT_EQ(end.exitCode, 0) << end.output;
  EXPECT_NE(bbs.Output().find("Returning to "), std::string::npos);
  EXPECT_EQ(world.PlayerOnDisk(Ysolde).On_Now, 0);
}

// A BBS that names a port: the door connects, gets the caller already
// stripped of telnet, and holds the connection until the module ends; the
// BBS closing it is a hang-up. The BBS runs the door on a terminal of its
// own, which the module leaves alone: no status line, no sysop's console.
TEST(TarnDoorVisit, OnAConnectionToThePortTheBbsNames) {
  for (bool hangUp : {false, true}) {
    SCOPED_TRACE(hangUp ? "the BBS closes the connection" : "the caller leaves");
    DoorWorld world;
    BbsPort bbsPort;
    std::string drop =
        world.Drop(Door32Sys(2, 0, "Tamsin Tinker", "Tam Tinker", 20, 5), "DOOR32.SYS");

    PtyRun run(DoorProgram, {"--connect=" + bbsPort.port, drop, world.w.TarnDir, "/P0"});
    ASSERT_TRUE(run.Started());
    int connection = bbsPort.Accept();
    ASSERT_GE(connection, 0) << "the door did not connect";
    ByteReader bbs(connection);
    if (hangUp) {
      for (int more = 0; more < 3; ++more) {
        ASSERT_TRUE(bbs.WaitForNext("MORE")) << bbs.Output();
        bbs.Send("\r");
      }
      ASSERT_TRUE(bbs.WaitForNext("What is your choice?")) << bbs.Output();
      ::close(connection);
      Finished end = run.Finish();
      EXPECT_EQ(end.exitCode, 1) << end.output;
      EXPECT_EQ(world.PlayerOnDisk(Tam).On_Now, 0) << "tarn_door ends the player's session";
      EXPECT_EQ(world.Info(5).size(), 14u);
      continue;
    }
    LeaveAtOnce(bbs, "\r");
    EXPECT_TRUE(bbs.ReadToEnd());
    ::close(connection);
    Finished end = run.Finish();
    EXPECT_EQ(end.exitCode, 0) << end.output;
    EXPECT_NE(bbs.Output().find("Returning to "), std::string::npos);
    EXPECT_EQ(bbs.Output().find("\xFF"), std::string::npos) << "no telnet on a stripped line";
    EXPECT_EQ(end.output, "") << "the door's own terminal got nothing";
    EXPECT_EQ(world.PlayerOnDisk(Tam).On_Now, 0);
    EXPECT_EQ(world.Info(5)[4], "20");
  }
}

const char* NameOf(CallerOnASocket::Kind kind) {
  return kind == CallerOnASocket::StandardIo ? "standard I/O"
         : kind == CallerOnASocket::Inherited ? "an inherited socket"
                                              : "a connection to the BBS";
}

// A visit that cannot start: the reason on standard error, which the BBS
// logs, and one plain line to the caller, on standard output or the socket,
// left there until the caller types a key (or 3 seconds pass).
TEST(TarnDoorVisit, ARefusedCallerIsToldInOneLine) {
  using Kind = CallerOnASocket::Kind;
  struct Case {
    const char* what;
    std::string reason;  // on standard error
    const char* line;    // to the caller
  } cases[] = {
      {"a caller TARN does not know", "TARN has no player \"Zed Stranger\"", UnknownCallerLine},
      {"a damaged drop file", "has 3 lines; DOOR32.SYS has 11", RefusedCallerLine},
      {"no entry in 3RDPARTY.DAT", "no TARN Gambling Casino entry in ", RefusedCallerLine},
      {"the module's program missing", "cannot start ", RefusedCallerLine},
  };
  for (Kind kind : {Kind::StandardIo, Kind::Inherited, Kind::Connected}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + " on " + NameOf(kind));
      DoorWorld world;
      CallerOnASocket on(kind);
      std::string who = k.line == UnknownCallerLine ? "Zed Stranger" : "Mary Jones";
      std::vector<std::string> lines = Door32Sys(2, on.Handle(), who, "", 30, 2);
      std::string what = k.what;
      // A drop file that cannot be read names no socket: --socket=FD does.
      if (what == "a damaged drop file") {
        lines.resize(3);
        on.namedFd = true;
      }
      if (what == "no entry in 3RDPARTY.DAT")
        WriteTextLinesAtomically(SystemFileSystem(), world.w.TarnDir + "3RDPARTY.DAT", {";"});
      if (what == "the module's program missing") fs::remove(world.w.Program);
      ASSERT_TRUE(on.Start({world.Drop(lines, "DOOR32.SYS"), world.w.TarnDir, "/P0"}));
      ASSERT_TRUE(on.caller->WaitForNext("\r\n")) << on.run->Output();
      on.caller->Send("\r");  // the caller has read it
      EXPECT_TRUE(on.caller->ReadToEnd());
      EXPECT_EQ(on.caller->Output(), std::string(k.line) + "\r\n");
      Finished end = on.run->Finish();
      EXPECT_EQ(end.exitCode, 1);
      EXPECT_EQ(end.output.rfind("tarn_door: ", 0), 0u) << end.output;
      EXPECT_NE(end.output.find(k.reason), std::string::npos) << end.output;
      EXPECT_EQ(end.output.find(k.line), std::string::npos) << "the caller's line on the terminal";
      if (what != "the module's program missing") {
        EXPECT_FALSE(fs::exists(world.w.TarnDir + "INFO.2"));
      }
    }
  }
}

// What the sysop is told when the door cannot go on; nothing is written.
TEST(TarnDoorVisit, AMistakeIsToldInOneLineAndNothingIsWritten) {
  DoorWorld world;
  std::string stranger = world.Drop(DoorSys("COM1:", 2, "Zed Stranger", 45, "Zed"), "DOOR.SYS");
  std::string broken = world.Drop({"COM1:", "38400"}, "SHORT.SYS");
  std::string gareth = world.Drop(DoorSys("COM1:", 2, "John Smith", 45, ""), "GARETH.SYS");
  const std::string& tarn = world.w.TarnDir;
  const std::string many = "one of --socket, --connect, --local and --listen at most\n";
  struct Case {
    std::vector<std::string> args;
    std::string line;
    const char* told;  // the caller's line on standard output; none for a server
  } cases[] = {
      {{stranger, tarn},
       "tarn_door: TARN has no player \"Zed Stranger\" (alias \"Zed\") in " + tarn +
           "PLAYER.DAT: the caller must enter TARN first\n",
       UnknownCallerLine},
      {{broken, tarn}, "tarn_door: " + broken + " has 2 lines; DOOR.SYS has 52 (31 in its short form)\n",
       RefusedCallerLine},
      {{"--socket=99", gareth, tarn}, "tarn_door: --socket: descriptor 99 is not open\n",
       RefusedCallerLine},
      {{"--connect=1", gareth, tarn},
       "tarn_door: cannot connect to the BBS on 127.0.0.1:1: Connection refused\n", RefusedCallerLine},
      {{"--connect=x", stranger, tarn}, "tarn_door: --connect: \"x\" is not a number of 0 or more\n",
       RefusedCallerLine},
      {{stranger}, "tarn_door: the drop file and TARN's directory are needed\n", RefusedCallerLine},
      {{"--node"}, "tarn_door: --node needs a value\n", RefusedCallerLine},
      {{"--local", "--connect", "5", gareth, tarn}, "tarn_door: --connect: " + many, RefusedCallerLine},
      {{"--socket", "--listen=0", tarn}, "tarn_door: --listen: " + many, RefusedCallerLine},
      {{"--template=" + gareth, gareth, tarn}, "tarn_door: --template is for --listen\n",
       RefusedCallerLine},
      {{"--listen", "0"}, "tarn_door: TARN's directory is needed\n", RefusedCallerLine},
      {{"--listen=0", "--node=3", tarn},
       "tarn_door: --node: --listen gives each caller the next free node\n", RefusedCallerLine},
      {{"--listen=0", "--template=" + broken, tarn},
       "tarn_door: " + broken + " has 2 lines; DOOR.SYS has 52 (31 in its short form)\n", nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    PipeRun run(DoorProgram, k.args);
    Finished end = run.Finish();
    EXPECT_EQ(end.exitCode, 1);
    EXPECT_EQ(end.output.rfind(k.line, 0), 0u) << end.output;
    if (k.told) {
      EXPECT_NE(end.output.find(std::string(k.told) + "\r\n"), std::string::npos) << end.output;
    } else {
      EXPECT_EQ(end.output.find("\r\n"), std::string::npos) << end.output;
    }
    EXPECT_FALSE(fs::exists(world.w.TarnDir + "INFO.2"));
  }
}

TEST(TarnDoorVisit, HelpShowsTheUsageAndEndsPlainly) {
  for (const char* help : {"--help", "-h"}) {
    PipeRun run(DoorProgram, {help});
    Finished end = run.Finish();
    EXPECT_EQ(end.exitCode, 0) << help;
    EXPECT_EQ(end.output.rfind("usage: tarn_door [--socket[=FD]", 0), 0u) << end.output;
  }
}

}  // namespace
