#pragma once
// Whole files: read as bytes or as text lines, and replaced whole through a
// temporary file and a rename.
#include <cstdint>
#include <string>
#include <vector>

#include "common/file_system.h"

// The whole file as bytes, or only its first limit bytes.
std::string ReadWholeFile(FileSystem& disk, const std::string& name, uint64_t limit = UINT64_MAX);

// Text files: CR LF lines written, LF-only lines read as well.
std::vector<std::string> ReadTextLines(FileSystem& disk, const std::string& name);
// Replaces the whole file through a temporary file and a rename. OnDisk: the
// new file and its name are synced (the file, then its directory) before
// the call returns; Cached, for a file whose loss costs nothing, neither.
void WriteTextLinesAtomically(FileSystem& disk, const std::string& name,
                              const std::vector<std::string>& lines,
                              Durability durability = Durability::OnDisk);
void WriteFileAtomically(FileSystem& disk, const std::string& name, const std::string& bytes,
                         Durability durability = Durability::OnDisk);
