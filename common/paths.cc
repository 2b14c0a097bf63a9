/*
 * Brings directory texts to comparable or storable forms and finds the running program's file.
 * Resolving asks the file system and follows links, while the absolute form is folded as text
 * alone. An empty directory stays empty, so it never turns into the root.
 */
#include "common/paths.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/format.h"

std::string ResolvedDirectory(const std::string& directory) {
  if (directory.empty()) return directory;
  char resolved[PATH_MAX];
  if (!realpath(directory.c_str(), resolved)) return directory;
  return AddBackslash(resolved);
}

bool SameDirectory(const std::string& a, const std::string& b) {
  // One text names one place: nothing to resolve (a visit's usual case,
  // CASINO.DAT holding the directories as INSTALL wrote them).
  if (AddBackslash(a) == AddBackslash(b)) return true;
  return UpperCase(AddBackslash(ResolvedDirectory(a))) ==
         UpperCase(AddBackslash(ResolvedDirectory(b)));
}

std::string AbsoluteDirectory(const std::string& directory) {
  if (directory.empty()) return directory;
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(directory, error);
  if (error) return AddBackslash(directory);
  // Folding is textual: "/a/link/../b" becomes "/a/b" even where link leads elsewhere.
  std::string text = absolute.lexically_normal().string();
  return AddBackslash(text);
}

std::string OwnProgramPath(const char* argv0) {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink writes no terminating zero, so the count it returned sets the length.
  if (n > 0) return std::string(buffer, static_cast<size_t>(n));
  if (argv0 && realpath(argv0, buffer)) return buffer;
  return argv0 ? argv0 : "";
}

std::string AddBackslash(const std::string& directory) {
  if (directory.empty()) return directory;
  char last = directory.back();
  if (last == '/' || last == '\\' || last == ':') return directory;
  return directory + "/";
}

std::string DirectoryOf(const std::string& path) {
  // Only '/' separates here: "a/b.dat" gives "a/", a bare "b.dat" an empty text.
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
