#include "casino/program/local_console.h"

void ConsoleLine(Screen& s, std::string_view text) {
  s.io->Write(text);
  s.io->NewLine();
}

void ConsoleLine(Screen& s, int colour, std::string_view text) {
  s.io->SetForeground(colour);
  ConsoleLine(s, text);
}

void ConsoleEmptyLine(Screen& s) { ConsoleLine(s, " "); }

void WaitForConsoleKey(Screen& s) { s.io->ReadKey(); }
