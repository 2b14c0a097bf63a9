#pragma once
// Whole files: read as bytes or as text lines, and replaced whole through a
// temporary file and a rename.
#include <cstdint>
#include <string>
#include <vector>

// The whole file as bytes, or only its first limit bytes.
std::string ReadWholeFile(const std::string& name, uint64_t limit = UINT64_MAX);

// Text files: CR LF lines written, LF-only lines read as well.
std::vector<std::string> ReadTextLines(const std::string& name);
// Replaces the whole file through a temporary file and a rename.
void WriteTextLinesAtomically(const std::string& name, const std::vector<std::string>& lines);
void WriteFileAtomically(const std::string& name, const std::string& bytes);
