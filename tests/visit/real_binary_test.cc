// The real TGCASINO started by the host simulator as TARN starts it: a
// remote caller on its standard input and output, pauses off (/P0).
#include <gtest/gtest.h>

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
