/*
 * Plays queued key chunks to a Console and collects what it writes in output_, which the emulator
 * reads on demand. Each wait for a key first runs the actions due, then records the screen, then
 * delivers one chunk.
 */
#include "tests/support/scripted_console.h"

ConsolePort::Input ScriptedPort::Read(std::string& bytes, int timeoutMs) {
  // A finite wait comes only inside an escape sequence: the pause after
  // the chunk has come.
  if (timeoutMs >= 0) return Input::Timeout;
  while (!chunks.empty() && chunks.front().Action) {
    auto action = std::move(chunks.front().Action);
    // Removed before it runs, so the action can queue more chunks itself.
    chunks.pop_front();
    action();
  }
  if (OnKeyWait) OnKeyWait();
  if (chunks.empty()) return Input::Closed;
  // The signal chunk stays at the front, so Interrupted remains true and later key waits end here
  // too.
  if (chunks.front().Signal) return Input::Interrupted;
  bytes += chunks.front().Bytes;
  chunks.pop_front();
  return Input::Bytes;
}

ScriptedConsole::ScriptedConsole(Clock& clock, bool utf8) : terminal_(utf8) {
  auto port = std::make_unique<ScriptedPort>(output_);
  port_ = port.get();
  port_->OnKeyWait = [this] { waits_.push_back(ScreenText()); };
  console_ = std::make_unique<Console>(std::move(port), clock, utf8);
}

void ScriptedConsole::Type(std::initializer_list<std::string> chunks) {
  for (const std::string& c : chunks) port_->chunks.push_back({c, false, nullptr});
}

void ScriptedConsole::Signal() { port_->chunks.push_back({"", true, nullptr}); }

void ScriptedConsole::Then(std::function<void()> action) {
  port_->chunks.push_back({"", false, std::move(action)});
}

Terminal& ScriptedConsole::Screen() {
  // Feeds only the bytes since the last call; feeding old ones again would repeat their effect.
  terminal_.Feed(std::string_view(output_).substr(fed_));
  fed_ = output_.size();
  return terminal_;
}

std::string ScriptedConsole::ScreenText() {
  Terminal& t = Screen();
  std::string text;
  for (int r = 1; r <= 25; ++r) text += t.Utf8Row(r) + "\n";
  return text;
}
