#pragma once
// Directories as places, not spellings: a path through a symbolic link, a
// relative path or one with "." and ".." names the same directory as its
// resolved form.
#include <string>

// A directory with its trailing "/" appended (a "\\" or ":" at its end
// counts as one), and the directory part of a path, with its "/".
std::string AddBackslash(const std::string& directory);
std::string DirectoryOf(const std::string& path);

// The directory a text names, resolved (links, ".", "..", relative to the
// working directory) and with its trailing "/"; a text that names no
// existing directory (an old path, a DOS path) comes back as written.
std::string ResolvedDirectory(const std::string& directory);

// Whether two directory texts name the same place: resolved, then compared
// ignoring the letter case, as the DOS module compared upper-cased paths.
bool SameDirectory(const std::string& a, const std::string& b);

// An absolute spelling of a directory for the files that store one: a
// relative path is taken from the working directory, "." and ".." are
// folded away, links are kept as the sysop wrote them; trailing "/".
std::string AbsoluteDirectory(const std::string& directory);

// The running program's own file with links resolved (argv0 is the fallback
// where /proc is missing), so a program started through a link still finds
// its own directory.
std::string OwnProgramPath(const char* argv0);
