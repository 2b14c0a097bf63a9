#pragma once
// TGCEDIT.CFG, the editor's start file beside the program: one line naming
// the directory of the day book.
#include <string>

#include "editor/editor.h"

// Makes sure TGCEDIT.CFG exists, asking for the directory when it does not,
// and sets the data directory from its first line.
void LoadEditorConfig(Editor& e);

// TGCEDIT.CFG beside the program.
std::string EditorConfigPath(const Editor& e);

// The day book's path, rebuilt at every access: the data directory (one
// given relative is taken from the program directory, where TGCEDIT.CFG
// lies) and TGCPLAY.DAT.
std::string DatabasePath(const Editor& e);
