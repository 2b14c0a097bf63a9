#pragma once
// The changes of the record screen: one field (keys 1 to 9, the player
// number only under /DEBUG) and the reset of a player's daily figures (*).
// Each is written to TGCPLAY.DAT at once.
#include <string>
#include <vector>

#include "common/records.h"
#include "editor/editor.h"

// Asks for field 1, 2 or 4 to 9, saves it and shows it in place.
void ChangeField(Editor& e, int field);

// Key 3: the player number is display-only unless started with /DEBUG.
// Ends by redrawing the whole screen.
void GuardPlayerNumber(Editor& e);

// The reset rules, in order, applied to a record: the advisory text of each
// rule that changed a value.
std::vector<std::string> ApplyResetRules(CasinoPlayer& p);

// Key *: resets the current record's figures in the file, then shows an
// advisory for each value changed, and draws the screen again.
void ResetPlayerStats(Editor& e);
