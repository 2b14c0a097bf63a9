#pragma once
// A Console on scripted key bytes, whose output a terminal emulator reads
// back: how tests drive the dialogs and the local screens of the sysop's
// programs without a real terminal.
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>
#include <memory>
#include <string>

#include "common/screen.h"
#include "platform/dialogs/console.h"
#include "platform/system/clock.h"
#include "tests/support/vterm_terminal.h"

// Keys as a terminal sends them.
namespace keys {
inline constexpr const char* Enter = "\r";
inline constexpr const char* Esc = "\x1b";
inline constexpr const char* Tab = "\t";
inline constexpr const char* Backspace = "\x7f";
inline constexpr const char* Left = "\x1b[D";
inline constexpr const char* Right = "\x1b[C";
inline constexpr const char* Home = "\x1b[H";
inline constexpr const char* End = "\x1b[F";
inline constexpr const char* Delete = "\x1b[3~";
inline constexpr const char* CtrlC = "\x03";
}  // namespace keys

// Key bytes in chunks. Each chunk is one read, and a pause follows every
// chunk: an Escape that ends a chunk is the Escape key, one inside a chunk
// starts a sequence. Nothing counts as typed ahead. Once the chunks are
// used up the keyboard has ended.
class ScriptedPort final : public ConsolePort {
 public:
  explicit ScriptedPort(std::string& output) : output_(output) {}

  Input Read(std::string& bytes, int timeoutMs) override;
  bool Interrupted() override { return !chunks.empty() && chunks.front().Signal; }
  void Write(std::string_view bytes) override { output_.append(bytes); }

  struct Chunk {
    std::string Bytes;
    bool Signal = false;  // SIGTERM or SIGINT arrives here
    // Runs when the program reads on to here, before the next chunk: what
    // another program does while this one waits for a key.
    std::function<void()> Action;
  };
  std::deque<Chunk> chunks;
  // Called at every wait for a key, before the next chunk comes.
  std::function<void()> OnKeyWait;

 private:
  std::string& output_;
};

class ScriptedConsole {
 public:
  explicit ScriptedConsole(Clock& clock, bool utf8 = false);

  // Each argument is one chunk.
  void Type(std::initializer_list<std::string> chunks);
  // A signal after the chunks typed so far.
  void Signal();
  // An action once the chunks typed so far have been read and the program
  // waits for the next key.
  void Then(std::function<void()> action);
  // Chunks not yet read.
  size_t KeysLeft() const { return port_ ? port_->chunks.size() : 0; }

  Console& console() { return *console_; }
  // Every byte the console has sent.
  const std::string& Output() const { return output_; }
  // The terminal emulator, fed everything sent so far.
  Terminal& Screen();
  // The whole screen as a reader sees it, rows joined by "\n".
  std::string ScreenText();
  // The screen at every wait for a key, in order: what each dialog showed
  // while it waited for its answer.
  const std::vector<std::string>& KeyWaits() const { return waits_; }
  // Ends the console as a program's end does (its terminal reset goes
  // out); only Output and Screen are of use after it.
  void Close() {
    console_.reset();
    port_ = nullptr;
  }

 private:
  std::string output_;  // outlives the console, which writes at its end
  ScriptedPort* port_;
  std::unique_ptr<Console> console_;
  Terminal terminal_;
  size_t fed_ = 0;
  std::vector<std::string> waits_;
};
