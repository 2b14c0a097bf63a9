// Whether the local terminal draws UTF-8, when no locale says so: the
// terminal is asked where a two-byte character left its cursor.
#include "platform/door/terminal_probe.h"

#include <poll.h>
#include <unistd.h>

#include <string>

#include "platform/terminal/raw_mode.h"

namespace {

// e acute in UTF-8, then "where is the cursor?" (DSR 6). A terminal that
// reads UTF-8 draws one character and answers column 2; one that reads
// bytes draws two and answers column 3.
constexpr const char kProbe[] = "\r\xC3\xA9\x1b[6n";
constexpr const char kErase[] = "\r\x1b[K";
constexpr int kAnswerMs = 300;

// The column of a cursor position report (ESC [ row ; column R) in bytes,
// or 0 while there is none.
int ReportedColumn(const std::string& bytes) {
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t i = at + 2;
    auto number = [&](int& n) {
      size_t start = i;
      n = 0;
      while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i - start < 5)
        n = n * 10 + (bytes[i++] - '0');
      return i > start;
    };
    int row = 0, column = 0;
    if (!number(row) || i >= bytes.size() || bytes[i++] != ';') continue;
    if (!number(column) || i >= bytes.size() || bytes[i] != 'R') continue;
    return column;
  }
  return 0;
}

}  // namespace

bool TerminalAnswersUtf8(int in, int out, Clock& clock, DoorWaiter* waiter, int timeoutMs) {
  std::string sent = kProbe;
  if (::write(out, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return false;
  // Keys typed meanwhile go with the answer: the visit's first MORE prompt
  // would throw them away in any case.
  std::string answer;
  int column = 0;
  int64_t deadline = clock.MonotonicMs() + timeoutMs;
  for (int64_t left = timeoutMs; column == 0 && left > 0; left = deadline - clock.MonotonicMs()) {
    pollfd p{in, POLLIN, 0};
    if ((waiter ? *waiter : PollWaiter()).Wait(&p, 1, static_cast<int>(left)) <= 0) continue;
    if (!(p.revents & POLLIN)) break;  // the terminal has gone
    char buf[64];
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n <= 0) break;
    answer.append(buf, static_cast<size_t>(n));
    column = ReportedColumn(answer);
  }
  [[maybe_unused]] ssize_t n = ::write(out, kErase, sizeof kErase - 1);
  return column == 2;
}

bool LocalConsoleUtf8(int in, int out, Clock& clock) {
  if (LocaleIsSet()) return LocaleIsUtf8();
  if (!isatty(in) || !isatty(out)) return false;
  return TerminalAnswersUtf8(in, out, clock, nullptr, kAnswerMs);
}
