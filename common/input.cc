// Input helpers on the kit's key reader: single keys, yes/no, menu keys and
// a typed number.
#include "common/input.h"

#include <string>

#include "common/format.h"
#include "common/parse_number.h"
#include "common/screen.h"
#include "platform/system/ascii.h"

namespace {

constexpr char Backspace = 8;
constexpr char Enter = 13;
constexpr char CtrlN = 14;
constexpr char CtrlU = 21;
constexpr char CtrlX = 24;
constexpr std::size_t NumberWidth = 10;

}  // namespace

char ReadKey(Screen& s) { return s.keys->ReadKey(); }

void FlushInput(Screen& s) {
  while (s.keys->KeyWaiting()) ReadKey(s);
}

// Enter counts as no; other keys are passed over without an echo.
bool ReadYesNo(Screen& s) {
  for (;;) {
    char key = AsciiUpper(ReadKey(s));
    if (key == 'Y') return true;
    if (key == 'N' || key == Enter) return false;
  }
}

// allowed must hold its letters in capitals, because the key is raised before the search. With an
// empty allowed the loop would never end.
char ReadMenuKey(Screen& s, std::string_view allowed) {
  for (;;) {
    char key = AsciiUpper(ReadKey(s));
    if (allowed.find(key) != std::string_view::npos) return key;
  }
}

// line holds exactly the characters echoed, so one "\b \b" for each removed character keeps the
// screen in step. Any printable character is taken, and ParseNumber judges the whole text.
int32_t ReadNumber(Screen& s) {
  std::string line;
  for (;;) {
    char key = ReadKey(s);
    if (key == Enter || key == CtrlN) break;
    if (key == Backspace) {
      // Nothing typed is left, so a rub-out here would eat into whatever stands before the field.
      if (line.empty()) continue;
      line.pop_back();
      s.out->Write("\b \b");
    } else if (key == CtrlU || key == CtrlX) {
      for (; !line.empty(); line.pop_back()) s.out->Write("\b \b");
    } else if (key >= 32 && key <= 126 && line.size() < NumberWidth) {
      line += key;
      s.out->Write(std::string_view(&key, 1));
    }
  }
  s.out->NewLine();
  return ParseNumber(line);
}
