// The floor under a visit's start: a program that does only what the start
// to the hall must do. It opens and reads the files a real visit opened on
// its way to the hall, and writes the screens the visit sent, waiting for a
// key between them as the visit does at its MORE prompts. hall_start_bench
// records both from a real visit and times this against the module.
//
// Started with the module's own command line (only /H<fd> is read: the
// caller's socket), and one more word, plan=<file>, a plan of
//   <count of paths>\n<path>\n...<count of screens>\n(<length>\n<bytes>)...
// Linked as TGCASINO is, with only the C library's calls.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char buffer[1 << 16];

// The whole of a file into a heap block; its size in size.
char* Slurp(const char* path, size_t& size) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  size_t cap = 1 << 16;
  char* all = static_cast<char*>(std::malloc(cap));
  size = 0;
  for (ssize_t n; (n = read(fd, all + size, cap - size)) > 0;) {
    size += static_cast<size_t>(n);
    if (size == cap) all = static_cast<char*>(std::realloc(all, cap *= 2));
  }
  close(fd);
  return all;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int caller = -1;
  const char* planPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "/H", 2) == 0) caller = std::atoi(argv[i] + 2);
    else if (std::strncmp(argv[i], "plan=", 5) == 0) planPath = argv[i] + 5;
  }
  size_t planSize = 0;
  char* plan = planPath ? Slurp(planPath, planSize) : nullptr;
  if (caller < 0 || !plan) return 2;
  char* at = plan;
  long paths = std::strtol(at, &at, 10);
  for (long i = 0; i < paths; ++i) {
    char* path = ++at;  // past the line end
    at = std::strchr(path, '\n');
    *at = '\0';
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    while (read(fd, buffer, sizeof buffer) > 0) {
    }
    close(fd);
  }
  long screens = std::strtol(at + 1, &at, 10);
  for (long i = 0; i < screens; ++i) {
    size_t length = std::strtoul(at, &at, 10);
    ++at;  // past the line end
    if (!WriteAll(caller, at, length)) return 1;
    at += length;
    char key;
    if (i + 1 < screens && read(caller, &key, 1) != 1) return 1;
  }
  // At the hall: the caller hangs up, or the bench ends it.
  while (read(caller, buffer, sizeof buffer) > 0) {
  }
  return 0;
}
