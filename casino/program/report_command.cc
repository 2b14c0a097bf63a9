/*
 * Runs the REPORT command from start to end: it writes the usage report, pages it on the console,
 * removes lock files and ends the program by throwing ProgramEnd. Output goes through c.screen, so
 * a console door must be attached first, as DispatchCommand does.
 */
#include "casino/program/report_command.h"

#include <string>

#include "casino/core/config.h"
#include "casino/core/usage_report.h"
#include "casino/program/text_file_view.h"
#include "casino/program/local_console.h"
#include "common/files.h"
#include "common/module_files.h"
#include "common/output.h"
#include "common/screen.h"

namespace {

void ReportMissingDatabase(Screen& s, const std::string& database, const std::string& report) {
  ConsoleEmptyLine(s);
  ConsoleLine(s, "  ERROR: Could not locate TGCPLAY.DAT IGM database file.");
  ConsoleLine(s, "  Please make sure you have one before using TGCASINO REPORT.");
  ConsoleEmptyLine(s);
  ConsoleLine(s, "  File searched for:  " + database);
  ConsoleLine(s, "  Reports file used:  " + report);
  ConsoleEmptyLine(s);
  ConsoleLine(s, "  TGCPLAY.DAT needs to be in the TARN Gambling Casino directory for ");
  ConsoleLine(s, "  the TGCASINO REPORT process to work correctly.");
  ConsoleEmptyLine(s);
}

}  // namespace

// Must not return: DispatchCommand would go on to RunVisit with the same arguments. Both ways out
// throw ProgramEnd, which RunToEnd catches before it runs the exit chain.
void RunReportCommand(Casino& c) {
  Screen& s = c.screen;
  ConsoleEmptyLine(s);
  // Asked before the report is written, since afterwards the file would exist either way.
  if (FileExists(*c.disk, ModuleFile(c, UsageFileName)))
    ConsoleLine(s, "     Rewriting the IGM Usage Reports file - TGCUSAGE.TXT.");
  else
    ConsoleLine(s, "     Creating the IGM Usage Reports file - TGCUSAGE.TXT.");

  // Without the database the command stops before writing, so an earlier report keeps its
  // contents. The exit code is still 0; only the console text tells the sysop.
  if (!FileExists(*c.disk, ModuleFile(c, PlayFileName))) {
    ReportMissingDatabase(s, ModuleFile(c, PlayFileName), ModuleFile(c, UsageFileName));
    DelayMs(s, 2000);
    throw ProgramEnd{0};
  }

  WriteUsageReport(c);
  ConsoleEmptyLine(s);
  ConsoleLine(s, "     Finished writing TARN Gambling Casino's IGM Usage Reports.");
  ShowTextFile(c, ModuleFile(c, UsageFileName));
  ConsoleEmptyLine(s);
  ConsoleLine(s, "  Executing temporary IGM data files clean-up process. ");
  int deleted = CleanLockFiles(c);
  // When no file was deleted, both the message and its extra delay are skipped.
  if (deleted > 0) {
    ConsoleEmptyLine(s);
    ConsoleLine(s, "  Deleted " + std::to_string(deleted) + " temporary or unused IGM data files. ");
    ConsoleEmptyLine(s);
    DelayMs(s, 2500);
  }
  ConsoleLine(s, "  Ending execution of TGCASINO REPORT process in 2 seconds.");
  DelayMs(s, 2000);
  throw ProgramEnd{0};
}
