#pragma once
// Key X: the search for a player by a part of the TARN name or the real
// name, through the whole day book from its first record.
#include <string>

#include "editor/editor.h"

// Whether the upper-cased search text occurs in the record's TARN name or
// in its real name without colour codes. An empty text matches nothing.
bool SearchMatches(const Editor& e, const CasinoPlayer& p, const std::string& searchText);

void SearchByName(Editor& e);
