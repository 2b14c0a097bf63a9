/*
 * Reads and rewrites the casino's configuration and does the text appends and whole-file copies
 * that go with it. Reading takes the file's bytes under its lock, then a cursor walks them in the
 * fixed order of the fields, so a line out of place shifts every later value. Rewrites and copies
 * replace the destination atomically, while appends add to the file in place. Failures leave as
 * IoError, except that CopyFileOver turns a failed write into a result and leaves the code in
 * errno.
 */
#include "casino/admin/admin_files.h"

#include <cerrno>
#include <cstdint>
#include <optional>

#include "common/files.h"
#include "common/locks.h"
#include "common/text_files.h"
#include "platform/system/ascii.h"
#include "platform/system/program_end.h"

namespace {

// The widths of the working values; the directories are paths and kept
// whole.
constexpr size_t kNameWidth = 255;
constexpr size_t kHandleWidth = 20;
constexpr size_t kWinnerWidth = 20;


// CASINO.DAT read the way the commands read text files: whole lines for
// the texts, numbers the way a number is read from a text stream.
class ConfigReader {
 public:
  // The path serves only to name the file in the error that Number throws.
  ConfigReader(std::string bytes, std::string path) : bytes_(std::move(bytes)), path_(std::move(path)) {}

  // Past the end of the bytes this returns an empty string each time, so a short file gives empty
  // texts rather than an error. The carriage return is dropped before the cut to width, so it
  // never counts as a character.
  std::string Line(size_t width = std::string::npos) {
    size_t end = bytes_.find('\n', at_);
    if (end == std::string::npos) end = bytes_.size();
    std::string line = bytes_.substr(at_, end - at_);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at_ = end < bytes_.size() ? end + 1 : end;
    ++lineNumber_;
    return line.substr(0, width);
  }

  // Takes one token and then the rest of its line. From "\n 12 visits\r\n" it skips the empty
  // line, returns 12 and leaves the cursor at the start of the line after.
  int64_t Number() {
    while (at_ < bytes_.size() && IsSpace(bytes_[at_])) {
      if (bytes_[at_] == '\n') ++lineNumber_;
      ++at_;
    }
    size_t start = at_;
    while (at_ < bytes_.size() && !IsSpace(bytes_[at_])) ++at_;
    std::optional<int64_t> value = Convert(bytes_.substr(start, at_ - start));
    // An empty token, as at the end of the file, fails here too. lineNumber_ counts finished
    // lines, hence the 1 added for the line at fault.
    if (!value) {
      throw IoError(InvalidNumberCode, path_,
                    "cannot read " + path_ + ": line " + std::to_string(lineNumber_ + 1) +
                        " holds no number (invalid numeric format)");
    }
    Line();  // the rest of the number's line
    return *value;
  }

 private:
  static bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

  // An optional sign and digits, within 32 bits.
  static std::optional<int64_t> Convert(const std::string& text) {
    size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (i == text.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value = value * 10 + (text[i] - '0');
      // Stopping here keeps a long run of digits from overflowing the 64-bit value; the exact
      // range is checked once the sign is applied, so -2147483648 passes and 2147483648 does not.
      if (value > int64_t{1} << 32) return std::nullopt;
    }
    if (text[0] == '-') value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return value;
  }

  std::string bytes_;
  std::string path_;
  size_t at_ = 0;
  int lineNumber_ = 0;  // lines finished so far
};

}  // namespace

const std::vector<std::string>& ModuleListHeader() {
  static const std::vector<std::string> header = {
      ";-=-=-=-= TARN'S INTERNAL 3RD PARTY SOFTWARE OPTION =-=-=-",
      ";EXAMPLE OF CORRECT USAGE:",
      ";C:\\TARN\\3RD\\PROGRAM.EXE <PARMS>  ---  WILL HAVE TARN.EXE INTERJECT NODE #)",
      ";`9NAME `3AS `3IT `2APPEARS `%TO `2USERS",
      ";(YES, TWO LINES ARE NEEDED FOR EACH APP)",
  };
  return header;
}

const std::vector<std::string>& NewsFileHeader() {
  static const std::vector<std::string> header = {
      "`2  The Daily Happenings....",
      "`0-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-",
  };
  return header;
}

CasinoConfig ReadConfigFile(FileSystem& disk, Clock& clock, const std::string& path) {
  std::string bytes;
  {
    // The lock covers only the read; parsing works on the copy in memory.
    FileLock lock(clock, path);
    bytes = ReadWholeFile(disk, path);
  }
  return ParseConfigFile(bytes, ResolveName(disk, path));
}

CasinoConfig ParseConfigFile(const std::string& bytes, const std::string& path) {
  ConfigReader in(bytes, path);
  CasinoConfig c;
  c.HostDirectory = in.Line();
  c.ModuleDirectory = in.Line();
  c.SysopName = in.Line(kNameWidth);
  c.SysopHandle = in.Line(kHandleWidth);
  c.BoardName = in.Line(kNameWidth);
  // Only the low byte is kept: 300 in the file becomes 44, and -1 becomes 255.
  c.MaxVisitsPerDay = static_cast<uint8_t>(in.Number() & 0xFF);
  c.JackpotWinner = in.Line(kWinnerWidth);
  c.JackpotAmount = static_cast<int32_t>(in.Number());
  // The low 16 bits are read as signed, so 40000 becomes -25536.
  c.MaxKidsPerDay = static_cast<int16_t>(static_cast<uint16_t>(in.Number() & 0xFFFF));
  return c;
}

void WriteConfigFile(FileSystem& disk, Clock& clock, const std::string& path,
                     const CasinoConfig& config) {
  FileLock lock(clock, path);
  WriteTextLinesAtomically(disk, path, FormatCasinoConfig(config));
}

void AppendTextLines(FileSystem& disk, Clock& clock, const std::vector<std::string>& lines,
                     const std::string& fileName) {
  FileLock lock(clock, fileName);
  const std::string path = ResolveName(disk, fileName);
  OpenFile file;
  if (int code = disk.Open(path, OpenMode::Append, file)) ThrowFileError(disk, code, path, "open");
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  FileStatus st;
  if (int code = disk.OpenStatus(file, st)) ThrowIoError(code, path, "read");
  // An empty or new file counts as ending in a line end, so nothing is put before its first line.
  char last = '\n';
  if (st.Size > 0) {
    size_t got = 0;
    int code = disk.Read(file, &last, 1, static_cast<int64_t>(st.Size - 1), got);
    if (code != 0 || got != 1) ThrowIoError(code != 0 ? code : ShortReadCode, path, "read");
  }
  // The missing line end joins the same buffer, so it goes out in the same write: "abc" plus the
  // line "x" leaves "abc\r\nx\r\n".
  if (last != '\n') bytes.insert(0, "\r\n");
  if (int code = WriteWhole(disk, file, bytes)) ThrowIoError(code, path, "write");
  // Closing can also report a failed write, so its result is checked.
  if (int code = disk.Close(file)) ThrowIoError(code, path, "write");
}

void AppendTextLine(FileSystem& disk, Clock& clock, const std::string& line,
                    const std::string& fileName) {
  AppendTextLines(disk, clock, {line}, fileName);
}

CopyOver CopyFileOver(FileSystem& disk, const std::string& source, const std::string& destination) {
  if (source == destination) return CopyOver::SameName;
  if (!FileOpenable(disk, source)) return CopyOver::NoSource;
  // Read outside the try, so a read error reaches the caller as IoError and only write failures
  // become NotWritten.
  std::string bytes = ReadWholeFile(disk, source);
  try {
    WriteFileAtomically(disk, destination, bytes);
  } catch (const IoError& e) {
    errno = e.Code;
    return CopyOver::NotWritten;
  }
  return CopyOver::Copied;
}

void KeepCopy(FileSystem& disk, const std::string& source, const std::string& destination) {
  // errno still holds the code CopyFileOver set; a call put between the two could overwrite it.
  if (CopyFileOver(disk, source, destination) == CopyOver::NotWritten)
    ThrowIoError(errno, destination, "write");
}

// Tries each start position in turn. An empty needle is found in any haystack, even an empty one.
bool ContainsText(const std::string& needle, const std::string& haystack) {
  if (haystack.size() < needle.size()) return false;
  for (size_t at = 0; at + needle.size() <= haystack.size(); ++at) {
    size_t i = 0;
    while (i < needle.size() && AsciiUpper(haystack[at + i]) == AsciiUpper(needle[i])) ++i;
    if (i == needle.size()) return true;
  }
  return false;
}
