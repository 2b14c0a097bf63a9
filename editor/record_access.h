#pragma once
// The editor's access to the day book. Nodes of the BBS read, append to and
// replace TGCPLAY.DAT while the editor runs, so every access takes the
// file's lock (TGCPLAY.DAX) the way the module does, for that one access.
#include <cstdint>
#include <functional>

#include "editor/editor.h"

// A lock on the day book that was left behind (its owner gone, or standing
// longer than the lock-break time) is removed; one a node holds is not.
void CleanStaleDatabaseLock(Editor& e);

// Whole records in the day book; 0 when the file is missing.
uint32_t CountRecords(Editor& e);

// Reads the current record. A current number the book no longer reaches (a
// new day's book has begun) becomes its last record. False when the book
// holds no record at all.
bool LoadCurrentRecord(Editor& e);

// Reads record i into the search record; false when the book ends before it.
bool LoadSearchRecord(Editor& e, uint32_t i);

enum class RecordChange {
  Saved,     // the change is in the file
  Gone,      // the book no longer holds the current record number
  Replaced,  // another player's record stands there now
};
// Changes the current record where it lies: under the lock the record is
// read afresh, change is applied to it and it is written back, so figures a
// visit wrote since the screen showed it are kept. The current record
// becomes what the file holds afterwards; nothing is written unless the
// record there is still the shown player's (by real name).
RecordChange ChangeCurrentRecord(Editor& e, const std::function<void(CasinoPlayer&)>& change);
