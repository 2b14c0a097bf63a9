/*
 * Shows the command-line help on the local console, waits for a key, restores the video mode and
 * then ends the run by throwing ProgramEnd with code 0. Control never returns to the caller, which
 * is what lets the header declare the function [[noreturn]].
 */
#include "casino/program/usage_screen.h"

#include "casino/program/local_console.h"
#include "common/output.h"
#include "common/screen.h"

void ShowCommandUsage(Casino& c) {
  Screen& s = c.screen;
  s.out->ClearScreen();
  ConsoleEmptyLine(s);
  // ProgramVersion follows the name directly, so a space between the two has to come from the
  // constant itself.
  ConsoleLine(s, LightCyan, std::string("  You are using TGCASINO") + ProgramVersion + ".");
  ConsoleEmptyLine(s);
  ConsoleLine(s, LightRed, "  TGCASINO ERROR:  Invalid command line usage!");
  ConsoleEmptyLine(s);
  ConsoleLine(s, LightGreen, "    Valid Command Lines: ");
  ConsoleLine(s, Yellow, "  TGCASINO INSTALL - (First time setup/config)");
  ConsoleLine(s, "  TGCASINO CONFIG  - (Change Sysop Handle )");
  ConsoleLine(s, "  TGCASINO REMOVE  - (Remove/Uninstall program");
  ConsoleLine(s, "  TGCASINO REPORT  - (Create/Update Customer Activity Report)");
  ConsoleLine(s, "  Note: The IGM will automatically display the report on-screen.");
  ConsoleEmptyLine(s);
  ConsoleLine(s, "  TGCASINO /N(node#) /G(path to TARN) ");
  ConsoleLine(s, "  ----------------------------------- ");
  ConsoleLine(s, "  -- (IGM Mode - see 3rdParty.dat)");
  ConsoleEmptyLine(s);
  ConsoleLine(s, LightGreen, "    Example Usage:");
  ConsoleLine(s, Yellow, "  TGCASINO Install");
  ConsoleLine(s, "  /home/bbs/tarn/casino/TGCASINO /N1 /G/home/bbs/tarn");
  ConsoleEmptyLine(s);
  ConsoleLine(s, LightRed, "  WARNING:  Do NOT try to run this IGM outside of a TARN Game!!");
  ConsoleLine(s, LightCyan, "  You can ONLY do that with commands like REPORT!!");
  ConsoleEmptyLine(s);
  ConsoleLine(s, Yellow, "  Press any key to carry onward");
  WaitForConsoleKey(s);
  ConsoleEmptyLine(s);
  ConsoleLine(s, "  Returning you to the shell prompt in 3 seconds.");
  // The pause comes before the video mode is restored, so the farewell line can be read first.
  DelayMs(s, 3000);
  RestoreVideoMode(s);
  // Throwing instead of calling exit unwinds the stack, so the destructors of the callers' objects
  // still run.
  throw ProgramEnd{0};
}
