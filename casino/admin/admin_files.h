#pragma once
// The files the sysop's commands share: CASINO.DAT as they read and write
// it, lines appended to TARN's text files, whole-file copies, and the
// headers of a new module list and news file.
#include <string>
#include <vector>

#include "casino/records/tarn_files.h"
#include "common/file_system.h"
#include "common/module_files.h"
#include "common/records.h"
#include "platform/system/clock.h"
#include "platform/system/program_end.h"

// The five comment lines of a new 3RDPARTY.DAT, the two of a new LOGNOW.TXT.
const std::vector<std::string>& ModuleListHeader();
const std::vector<std::string>& NewsFileHeader();

// CASINO.DAT under its lock, nine lines in order. Text lines are cut to
// their widths (the directories are kept whole). A number is read from
// where its line starts: blanks and line ends before it are skipped (an
// empty number line takes the next line's number), it runs to the next
// blank or line end, and the rest of its line is passed over. A number
// that is missing or does not convert ends the program (IoError
// InvalidNumberCode, naming the file and the line).
CasinoConfig ReadConfigFile(FileSystem& disk, Clock& clock, const std::string& path);
// The same rules on the bytes of the file at path.
CasinoConfig ParseConfigFile(const std::string& bytes, const std::string& path);
// Replaces CASINO.DAT whole, through a temporary file, under its lock.
void WriteConfigFile(FileSystem& disk, Clock& clock, const std::string& path,
                     const CasinoConfig& config);

// Lines, each with its line end, at the end of a text file, created when it
// is missing, in one write under the file's lock: a reader or a failure
// never finds some of them without the others (a module's entry is two
// lines that belong together). A last line that lacks its line end gets
// one first, so the new lines never join it.
void AppendTextLines(FileSystem& disk, Clock& clock, const std::vector<std::string>& lines,
                     const std::string& fileName);
void AppendTextLine(FileSystem& disk, Clock& clock, const std::string& line,
                    const std::string& fileName);

// Replaces destination with a copy of source. A read error ends the
// program (IoError).
enum class CopyOver {
  Copied,
  SameName,    // source and destination are one name: nothing done
  NoSource,    // the source cannot be opened
  NotWritten,  // the copy cannot be written; errno says why
};
CopyOver CopyFileOver(FileSystem& disk, const std::string& source, const std::string& destination);
// A copy the sysop is promised (the lists INSTALL and REMOVE keep): one
// that cannot be written ends the program (IoError naming the copy). A
// missing source leaves nothing to copy.
void KeepCopy(FileSystem& disk, const std::string& source, const std::string& destination);

// Whether needle occurs in haystack, the letters a to z compared without
// regard to case.
bool ContainsText(const std::string& needle, const std::string& haystack);
