#pragma once
// The fakes of the seams, shared by every test: a door on a virtual screen
// with scripted keys, a clock that moves only when told or slept on, a
// scripted random source, and the disk that fails the calls a test names
// (disk_faults.h).
#include <sys/types.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "casino/core/casino.h"
#include "common/input.h"
#include "common/output.h"
#include "platform/door/door.h"
#include "platform/door/door_open.h"
#include "platform/system/clock.h"
#include "platform/system/random.h"
#include "platform/terminal/virtual_screen.h"
#include "tests/support/disk_faults.h"

// Thrown when the module asks for a key the script does not hold, so a test
// with too few keys fails instead of hanging.
struct OutOfKeys : std::runtime_error {
  OutOfKeys() : std::runtime_error("the test's key script ran out") {}
};

class FakeClock final : public Clock {
 public:
  int64_t MonotonicMs() override { return ms_; }
  DateTime Now() override;
  void SleepMs(int64_t ms) override {
    Advance(ms > 0 ? ms : 0);
    slept_ += ms > 0 ? ms : 0;
    if (OnSleep) OnSleep(slept_);
  }
  // Runs after every sleep with the time slept so far (another node acting
  // while this one waits).
  std::function<void(int64_t sleptMs)> OnSleep;

  void Advance(int64_t ms) { ms_ += ms; }
  // Sets the calendar time shown at the current moment; later readings
  // move on with the clock.
  void SetDateTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
  int64_t SleptMs() const { return slept_; }

 private:
  int64_t ms_ = 1'000'000;
  int64_t slept_ = 0;
  int64_t epochAtMs_ = 0;  // seconds since 1970 at ms_ == baseMs_
  int64_t baseMs_ = 1'000'000;
};

class FakeRandom final : public Random {
 public:
  void Reseed() override { ++reseeds; }
  uint32_t Below(uint32_t n) override;  // next scripted value, checked < n
  double Unit() override;
  std::deque<uint32_t> below;
  std::deque<double> unit;
  int reseeds = 0;
};

// The door on a virtual screen with scripted keys: its output, its keys and
// a visit's session, as the kit serves them.
class FakeDoor final : public Door {
 public:
  explicit FakeDoor(Clock* clock = nullptr) : clock_(clock) {}

  // --- DoorOutput ---
  void Write(std::string_view text) override;
  void NewLine() override;
  void SetForeground(int colour) override { screen.SetForeground(colour); }
  void SetBackground(int colour) override { screen.SetBackground(colour); }
  void MoveCursor(int column, int row) override { screen.MoveCursor(column, row); }
  void MoveCursorBy(int columns, int rows) override {
    screen.MoveCursor(screen.CursorColumn() + columns, screen.CursorRow() + rows);
  }
  void ClearScreen() override;
  void ClearToEndOfLine() override { screen.ClearToEndOfLine(); }
  void Flush() override { ++flushes; }
  int Foreground() const override { return screen.Foreground(); }
  int Background() const override { return screen.Background(); }
  int CursorColumn() const override { return screen.CursorColumn(); }
  int CursorRow() const override { return screen.CursorRow(); }

  // --- DoorKeys ---
  bool KeyWaiting() override { return !keys.empty() && keysWaiting; }
  char ReadKey() override;

  // --- DoorVisit ---
  int MinutesLeft() override {
    int64_t elapsed = countFromMs >= 0 && clock_ ? (clock_->MonotonicMs() - countFromMs) / 60000 : 0;
    return session.MinutesAtEntry + addedMinutes + adjustedMinutes - static_cast<int>(elapsed);
  }
  int MinutesUsed() override { return session.MinutesAtEntry + addedMinutes - MinutesLeft(); }
  void AddEntryMinutes(int minutes) override { addedMinutes += minutes; }
  bool CallerGone() override { return callerGone; }
  void RefreshStatusLine() override { ++statusRefreshes; }
  void ShowClosingScreen() override;

  // Queues keys; each character is one key.
  void Type(std::string_view text) { keys.insert(keys.end(), text.begin(), text.end()); }
  // Runs action the first time text has been written (another node or TARN
  // touching the files mid-visit).
  void When(std::string text, std::function<void()> action) {
    triggers_.push_back({std::move(text), std::move(action)});
  }

  VirtualScreen screen;
  std::string transcript;  // every character written, with "\n" for line ends
  int writes = 0;          // calls of Write
  std::deque<char> keys;
  bool keysWaiting = false;  // whether queued keys count as typed ahead
  // Once the keys are used up, the next key wait ends the visit as the kit
  // does when the caller's time runs out, instead of throwing OutOfKeys.
  bool EndWhenKeysRunOut = false;
  int statusRefreshes = 0;
  int flushes = 0;
  bool callerGone = false;  // as the kit says once a write has failed
  int closingScreens = 0;
  // Runs at the kit's termination call, before the screen is cleared.
  std::function<void()> AtClosingScreen;
  int clears = 0;
  // The session the door was opened with (FakeDoors hands it over).
  DoorSession session;
  int adjustedMinutes = 0;  // as the sysop's F7 and F8 change the kit's count
  int addedMinutes = 0;     // what AddEntryMinutes added
  // When set, MinutesLeft also counts down the whole minutes of the fake
  // clock since this moment, as the real kit does.
  int64_t countFromMs = -1;

 private:
  Clock* clock_;
  std::vector<std::pair<std::string, std::function<void()>>> triggers_;
};

// The doors a program opens, all the one fake, which stays the test's: a
// visit's door is opened with the session the program hands it.
DoorFactory FakeDoors(FakeDoor& door);

// The bytes of a transcript a terminal would obey rather than show (below
// 32, and DEL), its "\n" line ends aside; empty when there are none.
inline std::string ControlBytesIn(const std::string& transcript) {
  std::string found;
  for (char ch : transcript)
    if ((static_cast<unsigned char>(ch) < 32 && ch != '\n') || ch == '\x7F') found += ch;
  return found;
}

// Runs f, which must end the program, and returns the exit code.
template <typename F>
int EndCodeOf(F&& f) {
  try {
    f();
  } catch (const ProgramEnd& end) {
    return end.ExitCode;
  }
  return -1;
}

// A directory under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string() + "/"; }
  std::string file(const std::string& name) const { return str() + name; }

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// A lock file as a node that stopped an hour ago left it: empty, or holding
// the given owner bytes.
void LeaveStaleLock(const std::string& path, const std::string& owner = "");
// Sets a file's modification time this many seconds into the past.
void Backdate(const std::string& path, int seconds);
// The id of a process that has ended and been reaped: no process has it.
pid_t DeadPid();
// The lines of TGCASINO.LOG in a directory (with its trailing "/") without
// their date, time and node; none when there is no log.
std::vector<std::string> ModuleLogTexts(const std::string& directory);

// A Casino wired to the fakes, with its module and host directories in
// temporary directories on the real disk, reached through disk.
struct TestCasino {
  TestCasino();
  FakeClock clock;
  FakeRandom random;
  FakeDoor door{&clock};
  FaultyFileSystem disk{SystemFileSystem()};
  TempDir module;
  TempDir host;
  Casino c;
};
