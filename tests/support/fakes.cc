/*
 * Stands in for the clock, the random numbers and the door, and helps tests set up files, locks
 * and processes. TestCasino ties the fakes to one program context, so a test scripts keys and
 * random values beforehand, runs the code and then reads the screen, transcript and clock. A
 * script that runs dry throws instead of waiting or making up a value, which turns an unexpected
 * prompt or draw into a failed test. Files live in temporary directories that vanish with their
 * objects.
 */
#include "tests/support/fakes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "common/input.h"
#include "common/output.h"
#include "common/text_files.h"

DateTime FakeClock::Now() {
  // Whole seconds since the date was set are added to it: 2500 ms later the clock shows 2 seconds
  // more. The conversion uses UTC, so the machine's time zone has no influence.
  time_t secs = static_cast<time_t>(epochAtMs_ + (ms_ - baseMs_) / 1000);
  tm t{};
  gmtime_r(&secs, &t);
  DateTime d;
  d.Year = t.tm_year + 1900;
  d.Month = t.tm_mon + 1;
  d.Day = t.tm_mday;
  d.WeekDay = t.tm_wday;
  d.Hour = t.tm_hour;
  d.Minute = t.tm_min;
  d.Second = t.tm_sec;
  return d;
}

void FakeClock::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  epochAtMs_ = static_cast<int64_t>(timegm(&t));
  // Anchors the date to the present count of milliseconds, so time that passed before this call
  // does not move the new date.
  baseMs_ = ms_;
}

uint32_t FakeRandom::Below(uint32_t n) {
  if (below.empty()) throw std::runtime_error("the test's random script ran out (Below)");
  uint32_t v = below.front();
  below.pop_front();
  // A scripted value must lie from 0 to n - 1. Throwing here shows that the code drew from another
  // range than the script assumed.
  if (v >= n) throw std::runtime_error("scripted random value out of range");
  return v;
}

double FakeRandom::Unit() {
  if (unit.empty()) throw std::runtime_error("the test's random script ran out (Unit)");
  double v = unit.front();
  unit.pop_front();
  return v;
}

void FakeDoor::Write(std::string_view text) {
  ++writes;
  screen.Write(text);
  transcript.append(text);
  // The whole transcript is searched, not just this text, so a trigger also fires on words that
  // arrived in several writes.
  for (auto& [shown, action] : triggers_) {
    if (action && transcript.find(shown) != std::string::npos) {
      // The action is taken out before it runs. It may itself write to the door, and that nested
      // call would otherwise find the same words and run it again.
      auto run = std::move(action);
      action = nullptr;
      run();
    }
  }
}

void FakeDoor::NewLine() {
  screen.NewLine();
  transcript += '\n';
}

void FakeDoor::ClearScreen() {
  ++clears;
  // Set first, so that the cleared cells are black and not in the last background used.
  screen.SetBackground(0);
  screen.Clear();
}

void FakeDoor::ShowClosingScreen() {
  // Called before the clear, while the last screen can still be examined.
  if (AtClosingScreen) AtClosingScreen();
  ++closingScreens;
  screen.Clear();
}

DoorFactory FakeDoors(FakeDoor& door) {
  // Not the program's to close: the test reads the fake after the run.
  std::shared_ptr<Door> fake(std::shared_ptr<Door>(), &door);
  // The first factory also notes the session it was given, for the test to check. Both hand out
  // the same fake, which has to outlive the run because the pointer does not own it.
  return {[&door, fake](const DoorOptions&, const DoorSession& session, Clock&) {
            door.session = session;
            return fake;
          },
          [fake](Clock&) { return fake; }};
}

char FakeDoor::ReadKey() {
  if (keys.empty() && EndWhenKeysRunOut) {
    Write("( *** User Time limit Has Expired *** )");
    NewLine();
    ShowClosingScreen();  // as the kit does on each of its ends
    throw ProgramEnd{1};
  }
  if (keys.empty()) throw OutOfKeys();
  char k = keys.front();
  keys.pop_front();
  return k;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tgc-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the string holds the real directory name afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code the removal does not throw on a file system error, which in a destructor
  // would end the test program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// Both fail loudly: two missing files must never compare equal.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("test cannot read " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closed before the check, because buffered bytes may fail only when they are flushed.
  out.close();
  if (!out) throw std::runtime_error("test cannot write " + path);
}

void LeaveStaleLock(const std::string& path, const std::string& owner) {
  WriteBytes(path, owner);
  // One hour old, so that the lock looks abandoned by its age.
  Backdate(path, 3600);
}

void Backdate(const std::string& path, int seconds) {
  timespec then{time(nullptr) - seconds, 0};
  // Sets the access time and the modification time alike.
  timespec times[2] = {then, then};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0)
    throw std::runtime_error("cannot backdate " + path);
}

pid_t DeadPid() {
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  // _exit skips the exit handlers and buffered output the child copied from the test program.
  if (pid == 0) _exit(0);
  // Until it is waited for, an ended child still holds its process number and would look alive.
  waitpid(pid, nullptr, 0);
  return pid;
}

std::vector<std::string> ModuleLogTexts(const std::string& directory) {
  std::vector<std::string> texts;
  if (!std::filesystem::exists(directory + "TGCASINO.LOG")) return texts;
  // Keeps what follows the first ": " of each line, so tests need not know the stamp before it.
  for (const std::string& line : ReadTextLines(SystemFileSystem(), directory + "TGCASINO.LOG"))
    texts.push_back(line.substr(line.find(": ") + 2));
  return texts;
}

TestCasino::TestCasino() {
  // A fixed date and time, so that anything the program stamps is the same on each run.
  clock.SetDateTime(2008, 9, 3, 15, 4, 9);
  AttachDoor(c.screen, door);
  // The context points at the fakes inside this same object, so they live exactly as long as it
  // does.
  c.screen.clock = &clock;
  c.screen.ColourCodesOn = true;
  c.random = &random;
  c.disk = &disk;
  c.HomeDirectory = module.str();
  c.Host.HostDirectory = host.str();
  c.ModuleTitle = std::string("`!TARN Gambling Casino`0") + ProgramVersion;
}
