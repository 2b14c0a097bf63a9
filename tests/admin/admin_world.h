#pragma once
// What the sysop-command tests share: a TARN directory and a casino
// directory on disk, the program's entry on the fakes, and a scripted
// console whose dialogs are read back from a terminal emulator.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "casino/admin/sysop_command.h"
#include "casino/program/entry.h"
#include "platform/system/program_end.h"
#include "tests/support/fakes.h"
#include "tests/support/scripted_console.h"

struct AdminWorld {
  AdminWorld() {
    clock.SetDateTime(2008, 9, 3, 15, 4, 9);
    std::filesystem::create_directories(Tarn);
    std::filesystem::create_directories(Home);
    WriteBytes(Tarn + "TARN.EXE", "");
    WriteBytes(Home + "TGCASINO", "");
    c.screen.clock = &clock;
    c.disk = &disk;
    c.screen.PausePercent = 100;
    c.ProgramPath = Home + "TGCASINO";
    c.HomeDirectory = Home;
    c.ModuleTitle = std::string("`!TARN Gambling Casino`0") + ProgramVersion;
  }

  // TGCASINO <word> on a fresh scripted console, one chunk a key; the exit
  // code as program entry would give it.
  int Run(const std::string& word, std::initializer_list<std::string> keys) {
    return RunKeys(word, std::vector<std::string>(keys));
  }
  int RunKeys(const std::string& word, const std::vector<std::string>& keys) {
    sc = std::make_unique<ScriptedConsole>(clock, true);
    for (const std::string& k : keys) sc->Type({k});
    ProgramOutcome outcome = RunToEnd(c, [&] { RunSysopCommand(c, sc->console(), {word}); });
    ErrorLines = outcome.ErrorLines;
    return outcome.ExitCode;
  }
  // TGCASINO with these arguments from a script, as program entry runs a
  // sysop command; what it printed on standard output in Printed.
  int RunLine(const std::vector<std::string>& args) {
    ::testing::internal::CaptureStdout();
    ProgramOutcome outcome = RunToEnd(c, [&] { RunSysopCommandLine(c, args); });
    Printed = ::testing::internal::GetCapturedStdout();
    ErrorLines = outcome.ErrorLines;
    return outcome.ExitCode;
  }

  // TGCASINO word args from a script, refused: the line said, exit code 1,
  // nothing printed and every file as before.
  void ExpectRefused(const std::string& word, const std::vector<std::string>& args,
                     const std::string& said, const std::map<std::string, std::string>& before) {
    SCOPED_TRACE(::testing::PrintToString(args));
    std::vector<std::string> line = {word};
    line.insert(line.end(), args.begin(), args.end());
    EXPECT_EQ(RunLine(line), 1);
    EXPECT_EQ(ErrorLines, std::vector<std::string>{"TGCASINO: " + said});
    EXPECT_EQ(Printed, "");
    EXPECT_EQ(Files(), before);
  }

  // Every file of both directories by name, with its bytes.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const std::string& dir : {Tarn, Home})
      for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) files[e.path().string()] = ReadBytes(e.path().string());
    return files;
  }
  // Both directories holding exactly these files again.
  void PutBack(const std::map<std::string, std::string>& files) const {
    for (const auto& [path, bytes] : Files())
      if (!files.count(path)) std::filesystem::remove(path);
    for (const auto& [path, bytes] : files) WriteBytes(path, bytes);
  }
  // The lines TGCASINO.LOG holds.
  std::string Log() const { return AtHome("TGCASINO.LOG") ? HomeFile("TGCASINO.LOG") : ""; }

  std::string TarnFile(const std::string& name) const { return ReadBytes(Tarn + name); }
  std::string HomeFile(const std::string& name) const { return ReadBytes(Home + name); }
  bool InTarn(const std::string& name) const { return std::filesystem::exists(Tarn + name); }
  bool AtHome(const std::string& name) const { return std::filesystem::exists(Home + name); }

  // No lock file and no temporary file left in either directory.
  void ExpectNothingLeftBehind() const {
    for (const std::string& dir : {Tarn, Home}) {
      for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string name = e.path().filename().string();
        EXPECT_NE(name.back(), 'X') << "lock left: " << name;
        EXPECT_NE(name.front(), '.') << "temporary file left: " << name;
      }
    }
  }

  FakeClock clock;
  FaultyFileSystem disk{SystemFileSystem()};
  TempDir root;
  std::string Tarn = root.str() + "tarn/";
  std::string Home = root.str() + "casino/";
  Casino c;
  std::unique_ptr<ScriptedConsole> sc;
  std::vector<std::string> ErrorLines;
  std::string Printed;
};

// Lines joined with CR LF, each ended by one.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

// Each text shows in one of the screens, in this order (texts of one
// dialog may share its screen).
inline void ExpectShownInOrder(const std::vector<std::string>& screens,
                               const std::vector<std::string>& texts) {
  size_t at = 0;
  for (const std::string& text : texts) {
    while (at < screens.size() && screens[at].find(text) == std::string::npos) ++at;
    ASSERT_LT(at, screens.size()) << "never shown (in this order): " << text;
  }
}

inline const std::vector<std::string>& ModuleListHeaderLines() {
  static const std::vector<std::string> lines = {
      ";-=-=-=-= TARN'S INTERNAL 3RD PARTY SOFTWARE OPTION =-=-=-",
      ";EXAMPLE OF CORRECT USAGE:",
      ";C:\\TARN\\3RD\\PROGRAM.EXE <PARMS>  ---  WILL HAVE TARN.EXE INTERJECT NODE #)",
      ";`9NAME `3AS `3IT `2APPEARS `%TO `2USERS",
      ";(YES, TWO LINES ARE NEEDED FOR EACH APP)",
  };
  return lines;
}
