// The real TGCASINO started by the host simulator as TARN starts it: a
// remote caller on its standard input and output, pauses off (/P0).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tests/support/sample_visit.h"
#include "tests/visit/visit_world.h"
#include "tools/host_sim.h"

namespace {

// A sample world with the real program in its casino directory.
struct BinaryWorld {
  BinaryWorld() : w(MakeSampleWorld(root.str(), TGC_BINARY_DIR "/TGCASINO")) {}
  std::string Tarn(const std::string& name) const { return w.TarnDir + name; }
  std::string Module(const std::string& name) const { return w.CasinoDir + name; }
  HostPlayer PlayerOnDisk(uint8_t record) const {
    return DecodeHostPlayer(
        ReadBytes(Tarn("PLAYER.DAT")).substr(record * HostPlayerSize, HostPlayerSize));
  }
  TempDir root;
  SampleWorld w;
};

TEST(RealProgram, AVisitFromTarnsEntryToTheReturn) {
  BinaryWorld world;
  ASSERT_EQ(FindModuleCommand(world.w.TarnDir), world.w.Program + " /N* /G" +
                                                     world.w.TarnDir.substr(0, world.w.TarnDir.size() - 1));
  HostResult r = RunVisitAsHost(world.w.TarnDir, VisitOf(Gareth));
  EXPECT_EQ(r.StepFailed, "") << r.Output;
  EXPECT_FALSE(r.TimedOut);
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  // The caller got the kit's ANSI colours and the casino's screens.
  EXPECT_NE(r.Output.find("\x1b["), std::string::npos);
  EXPECT_NE(r.Output.find("Greetings, "), std::string::npos);
  EXPECT_NE(r.Output.find("Returning to "), std::string::npos);
  HostPlayer after = world.PlayerOnDisk(Gareth);
  EXPECT_EQ(after.On_Now, 0);
  EXPECT_FALSE(std::filesystem::exists(world.Tarn("OUT.0")));
  ASSERT_EQ(r.InfoAfter.size(), 14u);
  EXPECT_EQ(r.InfoAfter[0], "0");
  EXPECT_EQ(r.InfoAfter[8], "1") << "the port is carried";
  std::string book = ReadBytes(world.Module("TGCPLAY.DAT"));
  ASSERT_EQ(book.size(), CasinoPlayerSize);
  EXPECT_EQ(DecodeCasinoPlayer(book).RealName, "John Smith");
  EXPECT_EQ(ReadBytes(world.Module("TGCBACK.DAT")), book);
  for (const auto& e : std::filesystem::directory_iterator(world.w.CasinoDir))
    EXPECT_NE(e.path().filename().string().back(), 'X') << "lock left: " << e.path();
}

TEST(RealProgram, AHangUpInTheHallStillSavesTheRecordAndTheInfoFile) {
  BinaryWorld world;
  HostVisit v = VisitOf(Bert);
  v.Steps = {{"MORE", "\r"}, {"MORE", "\r"}, {"MORE", "\r"}, {"What is your choice?", ""}};
  // The simulator hangs up once the menu shows.
  HostResult r = RunVisitAsHost(world.w.TarnDir, v);
  EXPECT_EQ(r.StepFailed, "") << r.Output;
  EXPECT_EQ(r.ExitCode, 1) << r.Output;
  HostPlayer after = world.PlayerOnDisk(Bert);
  EXPECT_EQ(after.On_Now, 1);
  EXPECT_EQ(after.HitPoints, 10) << "the repairs were committed";
  ASSERT_EQ(r.InfoAfter.size(), 14u);
  EXPECT_EQ(r.InfoAfter[0], "5");
}

// TARN's minutes are an unsigned count: above 32,767 the caller still has
// the time, and the INFO file gets it back; a line that is no number reads
// as 65,535.
TEST(RealProgram, MinutesAboveThirtyTwoThousandAreTimeNotAnExpiredLimit) {
  const std::pair<const char*, const char*> cases[] = {
      {"32767", "32767"}, {"32768", "32768"}, {"40000", "40000"},
      {"65535", "65535"}, {"abc", "65535"},
  };
  for (const auto& [line, back] : cases) {
    SCOPED_TRACE(line);
    BinaryWorld world;
    HostVisit v = VisitOf(Gareth);
    v.MinutesLine = line;
    HostResult r = RunVisitAsHost(world.w.TarnDir, v);
    EXPECT_EQ(r.StepFailed, "") << r.Output;
    EXPECT_EQ(r.ExitCode, 0) << r.Output;
    EXPECT_EQ(r.Output.find("Time limit Has Expired"), std::string::npos);
    ASSERT_EQ(r.InfoAfter.size(), 14u);
    EXPECT_EQ(r.InfoAfter[4], back) << "no whole minute passed";
    EXPECT_EQ(world.PlayerOnDisk(Gareth).On_Now, 0);
  }
}

TEST(RealProgram, AMissingConfigurationEndsWithErrorOne) {
  BinaryWorld world;
  std::filesystem::remove(world.Module("CASINO.DAT"));
  HostVisit v = VisitOf(Gareth);
  v.Steps = {};
  HostResult r = RunVisitAsHost(world.w.TarnDir, v);
  EXPECT_EQ(r.ExitCode, ENOENT) << "TARN must not read success from a visit that never ran";
  EXPECT_EQ(ModuleLogTexts(world.w.CasinoDir),
            std::vector<std::string>{"cannot find " + world.Module("CASINO.DAT") +
                                     ": the visit is refused"});
  EXPECT_NE(r.Output.find("  ERROR #1: IGM can't find required IGM Config File CASINO.DAT."),
            std::string::npos)
      << r.Output;
  EXPECT_FALSE(std::filesystem::exists(world.Module("TGCPLAY.DAT")));
}

}  // namespace

namespace {

// Whether the program's first instructions have run: a visit holds its
// terminal's signal keys from then on, which /proc shows.
bool HoldsSignalKeys(pid_t pid) {
  std::string status = ReadBytes("/proc/" + std::to_string(pid) + "/status");
  size_t at = status.find("SigBlk:\t");
  if (at == std::string::npos) return false;
  unsigned long long mask = std::strtoull(status.c_str() + at + 8, nullptr, 16);
  return (mask >> (SIGINT - 1)) & 1;
}

// Starts the visit of node 1 with its caller on a pipe the test holds, and
// sends sig the moment the program's own first instructions have run (only
// the dynamic loader comes before them); returns the wait status, or -1
// when the program was still running after 10 s (the signal lost).
int SignalledAtOnce(const BinaryWorld& world, int sig) {
  int caller[2], exec[2];
  if (pipe(caller) != 0 || pipe2(exec, O_CLOEXEC) != 0) return -2;
  std::vector<std::string> words = ModuleCommandLine(world.w.TarnDir, 1);
  words.push_back("/P0");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(caller[0], 0);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    close(caller[1]);
    close(exec[0]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(caller[0]);
  close(exec[1]);
  char b;
  while (read(exec[0], &b, 1) < 0 && errno == EINTR) {
  }
  for (int look = 0; look < 200'000 && !HoldsSignalKeys(pid); ++look) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return -3;
  }
  kill(pid, sig);
  close(exec[0]);
  int status = 0;
  for (int waited = 0; waited < 10'000; waited += 5) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      close(caller[1]);
      return status;
    }
    usleep(5'000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  close(caller[1]);
  return -1;
}

// A hang-up or SIGTERM the moment TARN has started the module ends the
// visit as it does later (exit code 1, the files whole, no lock left),
// never by the signal's default action.
TEST(RealProgram, AnEndSignalAtOnceAfterTheStartEndsTheVisitAsAHangUp) {
  BinaryWorld world;
  WriteSampleInfo(world.w, 1, Gareth, false);
  for (int sig : {SIGTERM, SIGHUP}) {
    int killed = 0, lost = 0, others = 0;
    for (int round = 0; round < 50; ++round) {
      int status = SignalledAtOnce(world, sig);
      if (status == -1) {
        ++lost;
      } else if (status < 0) {
        ++others;
      } else if (WIFSIGNALED(status)) {
        ++killed;
      } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) {
        ++others;
      }
    }
    SCOPED_TRACE(strsignal(sig));
    EXPECT_EQ(killed, 0) << "of 50 visits, killed by the signal's default action";
    EXPECT_EQ(lost, 0) << "of 50 visits, the signal lost";
    EXPECT_EQ(others, 0) << "of 50 visits, another exit code than 1";
    for (const std::string& dir : {world.w.CasinoDir, world.w.TarnDir}) {
      for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        EXPECT_NE(name.back(), 'X') << "a lock is left: " << name;
        EXPECT_NE(name[0], '.') << "a temporary file is left: " << name;
      }
    }
  }
}

}  // namespace
