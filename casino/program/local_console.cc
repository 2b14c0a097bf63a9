#include "casino/program/local_console.h"

void ConsoleLine(Screen& s, std::string_view text) {
  s.out->Write(text);
  s.out->NewLine();
}

void ConsoleLine(Screen& s, int colour, std::string_view text) {
  s.out->SetForeground(colour);
  ConsoleLine(s, text);
}

void ConsoleEmptyLine(Screen& s) { ConsoleLine(s, " "); }

void WaitForConsoleKey(Screen& s) { s.keys->ReadKey(); }
