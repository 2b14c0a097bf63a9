#include "casino/program/text_file_view.h"

#include <string>

#include "casino/program/local_console.h"
#include "common/files.h"
#include "common/markup.h"
#include "common/output.h"
#include "common/screen.h"
#include "common/text_files.h"

namespace {

// The first screen holds 23 lines of the file; after the pause a three-line
// heading leaves room for 21 more on each later screen.
constexpr int LinesBeforePause = 22;
constexpr int HeadingLines = 2;
constexpr std::size_t LongestLine = 255;

void ShowLines(Casino& c, const std::string& fileName) {
  Screen& s = c.screen;
  int counter = 0;
  for (const std::string& line : ReadTextLines(*c.disk, fileName)) {
    ++counter;
    ConsoleLine(s, " " + StripMarkup(s, std::string_view(line).substr(0, LongestLine)));
    if (counter <= LinesBeforePause) continue;
    counter = 0;
    ConsoleLine(s, "  Ready to display next screen of data ...");
    s.out->Write("     <PAUSE> ");
    WaitForConsoleKey(s);
    s.out->ClearScreen();
    ConsoleLine(s, "     Displaying remaining data from: ");
    ConsoleLine(s, "     " + fileName + ":");
    ConsoleEmptyLine(s);
    counter = HeadingLines;
  }
}

}  // namespace

void ShowTextFile(Casino& c, const std::string& fileName) {
  Screen& s = c.screen;
  if (!FileExists(*c.disk, fileName)) {
    ConsoleLine(s, "  Could not locate file " + fileName + " for display.");
    ConsoleLine(s, "  Searched for:  " + fileName);
  } else {
    ConsoleEmptyLine(s);
    ConsoleLine(s, "     Displaying data file in 6 seconds: ");
    ConsoleLine(s, "       Name of file:  " + fileName + " ");
    DelayMs(s, 6000);
    s.out->ClearScreen();
    ShowLines(c, fileName);
  }
  // The original waited 2 s longer on its authors' own boards; this build
  // names no such directories.
  ConsoleLine(s, "  ");
  DelayMs(s, 3000);
}
