// Arbitrary bytes as a name from TARN's files: WithControlBytesBlanked
// must keep its length and every byte that is no control, and leave no
// control; the name shown the way the screens show it must reach the
// caller's line (code page 437 and UTF-8) as the kit's own colour and
// cursor sequences and the name's visible characters alone, and the status
// line must hold no control byte.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/markup.h"
#include "common/screen.h"
#include "platform/door/door_link.h"
#include "platform/door/line_ends.h"
#include "platform/door/screen_sender.h"
#include "platform/door/status_line.h"
#include "platform/system/ascii.h"
#include "platform/terminal/cp437.h"

namespace {

// The caller's line, kept in memory.
class CapturedLink final : public DoorLink {
 public:
  int InputFd() const override { return -1; }
  bool Receive(std::string&) override { return true; }
  bool Send(std::string_view bytes) override {
    sent.append(bytes);
    return true;
  }
  std::string sent;
};

void Check(bool holds) {
  if (!holds) std::abort();
}

// The bytes with the kit's sequences taken out (ESC "[", parameters, a
// final letter); a lone or unfinished ESC is left in, to be caught.
std::string WithoutKitSequences(const std::string& bytes) {
  std::string visible;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      size_t end = i + 2;
      while (end < bytes.size() && ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';'))
        ++end;
      if (end < bytes.size() && ((bytes[end] >= 'A' && bytes[end] <= 'Z') ||
                                 (bytes[end] >= 'a' && bytes[end] <= 'z'))) {
        i = end;
        continue;
      }
    }
    visible += bytes[i];
  }
  return visible;
}

void CheckCallerLine(const std::string& shown, bool utf8) {
  CapturedLink line;
  LineEnds ends;
  ScreenSender sender({&line, utf8, nullptr, false, false, false, true}, ends);
  Screen s{&sender, nullptr, nullptr, nullptr, true, 100};
  const std::string text = "  `%Greetings, `$" + shown + "`0!";
  RenderMarkup(s, text);
  sender.Flush();
  std::string visible = WithoutKitSequences(line.sent);
  for (char ch : visible) Check(!IsControlByte(ch));
  std::string stripped = StripMarkup(s, text);
  Check(visible == (utf8 ? Cp437ToUtf8(stripped) : Cp437ForTerminal(stripped)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string name(reinterpret_cast<const char*>(data), size);

  for (char standIn : {' ', '?'}) {
    std::string shown = WithControlBytesBlanked(name, standIn);
    Check(shown.size() == name.size());
    for (size_t i = 0; i < name.size(); ++i)
      Check(shown[i] == (IsControlByte(name[i]) ? standIn : name[i]));
  }

  const std::string shown = WithControlBytesBlanked(name);
  for (bool utf8 : {false, true}) CheckCallerLine(shown, utf8);

  DoorSession session;
  session.CallerName = name;
  session.CallerAlias = name;
  for (StatusMode mode : {StatusMode::Normal, StatusMode::Caller}) {
    std::string status = StatusLineText(session, mode, VisitMinutes{60, 0, 60});
    Check(status.size() == 80);
    for (char ch : status) Check(!IsControlByte(ch));
  }
  return 0;
}
