#include "casino/program/local_console.h"
#include "platform/system/ascii.h"

// The console's lines are the program's own words and what files hold
// (paths, the report's lines): whatever control bytes the files bring are
// blanked, and the line end is the console's own.
void ConsoleLine(Screen& s, std::string_view text) {
  s.out->Write(WithControlBytesBlanked(text));
  s.out->NewLine();
}

void ConsoleLine(Screen& s, int colour, std::string_view text) {
  s.out->SetForeground(colour);
  ConsoleLine(s, text);
}

void ConsoleEmptyLine(Screen& s) { ConsoleLine(s, " "); }

void WaitForConsoleKey(Screen& s) { s.keys->ReadKey(); }
