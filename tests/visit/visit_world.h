#pragma once
// Whole visits inside the test process: a sample TARN world on disk, and one
// program run per visit on the fakes, through program entry exactly as TARN
// starts the module.
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "casino/program/entry.h"
#include "casino/records/host_player.h"
#include "common/input.h"
#include "common/records.h"
#include "common/text_files.h"
#include "platform/system/program_end.h"
#include "tests/support/fakes.h"
#include "tools/sample_world.h"

// The sample players by record number (see tools/sample_world.cc).
enum SampleRecord : uint8_t {
  Gareth = 0, Ysolde = 1, Pip = 2, Rowan = 3, SysopSam = 4, Bert = 5, Tam = 6, Oswin = 7
};

// A sample world in a temporary directory.
struct VisitWorld {
  VisitWorld() : w(MakeSampleWorld(root.str(), "")) {}

  std::string Tarn(const std::string& name) const { return w.TarnDir + name; }
  std::string Module(const std::string& name) const { return w.CasinoDir + name; }

  HostPlayer PlayerOnDisk(uint8_t record) const {
    return DecodeHostPlayer(ReadBytes(Tarn("PLAYER.DAT")).substr(record * HostPlayerSize,
                                                                 HostPlayerSize));
  }
  void PutPlayer(uint8_t record, const HostPlayer& p) const {
    std::string bytes = ReadBytes(Tarn("PLAYER.DAT"));
    bytes.replace(record * HostPlayerSize, HostPlayerSize, EncodeHostPlayer(p));
    WriteBytes(Tarn("PLAYER.DAT"), bytes);
  }
  std::vector<CasinoPlayer> DayBook(const std::string& file = "TGCPLAY.DAT") const {
    std::string bytes = ReadBytes(Module(file));
    std::vector<CasinoPlayer> book;
    for (size_t at = 0; at + CasinoPlayerSize <= bytes.size(); at += CasinoPlayerSize)
      book.push_back(DecodeCasinoPlayer(bytes.substr(at, CasinoPlayerSize)));
    return book;
  }
  CasinoConfig Config() const {
    return ParseCasinoConfig(ReadTextLines(SystemFileSystem(), Module("CASINO.DAT")));
  }
  void PutConfig(const CasinoConfig& config) const {
    WriteTextLinesAtomically(SystemFileSystem(), Module("CASINO.DAT"), FormatCasinoConfig(config));
  }
  void PutDayStamp(uint16_t year, uint16_t month, uint16_t day) const {
    WriteBytes(Module("TGCTIME.DAT"), EncodeDayStamp(DayStamp{year, month, day}));
  }
  // The inode of a file: a rewrite through a temporary file changes it.
  ino_t Inode(const std::string& path) const {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  }
  bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
  // TGCASINO.LOG's lines without their date, time and node, or none.
  std::vector<std::string> LogTexts() const { return ModuleLogTexts(w.CasinoDir); }

  TempDir root;
  SampleWorld w;
};

// One run of TGCASINO for one visit: a fresh program on the fakes, started
// with TARN's command line for a node, its keys scripted.
struct VisitRun {

  // Writes the node's INFO file for the player and runs the program to its
  // end. The default date is the fakes' (3 September 2008).
  int Visit(VisitWorld& world, uint8_t record, const std::string& keys, int node = 1,
            std::vector<std::string> extra = {}) {
    WriteSampleInfo(world.w, node, record, true);
    return Run(world, keys, node, std::move(extra));
  }
  // Runs the program with the INFO file already in place.
  int Run(VisitWorld& world, const std::string& keys, int node = 1,
          std::vector<std::string> extra = {}) {
    t.door.Type(keys);
    std::string tarn = world.w.TarnDir.substr(0, world.w.TarnDir.size() - 1);
    if (!TarnArgument.empty()) tarn = TarnArgument;
    std::vector<std::string> args = {"/N" + std::to_string(node), "/G" + tarn};
    for (std::string& a : extra) args.push_back(std::move(a));
    try {
      exitCode = RunProgram(t.c, world.w.Program, args, FakeDoors(t.door));
    } catch (const OutOfKeys&) {
      outOfKeys = true;
    }
    return exitCode;
  }

  const std::string& Out() const { return t.door.transcript; }
  bool Saw(const std::string& text) const { return Out().find(text) != std::string::npos; }
  // Where text first appears, or npos.
  size_t At(const std::string& text) const { return Out().find(text); }

  TestCasino t;
  // Acts on what the module writes (FakeDoor::When) and ends the visit as
  // the kit does when the caller's time runs out (EndWhenKeysRunOut).
  FakeDoor& door = t.door;
  std::string TarnArgument;  // the /G value; empty: the world's TARN directory
  int exitCode = -1;
  bool outOfKeys = false;
};

// The keys of an ordinary admitted visit that leaves at once by choice 8:
// the MORE prompts of the day-book upkeep and of the version screen, then
// the hall's choice.
inline const char* const LeaveAtOnce = "\r\r\rQ";
// The same for a visit whose start-up may add MORE prompts of its own
// (repairs, notices): the hall's menu ignores the Enter keys left over.
inline const char* const LeaveAfterNotices = "\r\r\r\r\r\r\r\r\rQ";
