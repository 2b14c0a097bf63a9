#pragma once
// The day book TGCPLAY.DAT: a record for every player who came today,
// started afresh each day, backed up to TGCBACK.DAT and restored from it.
// Every access rebuilds the path from HomeDirectory and holds the file's lock.
#include <cstdint>
#include <string>
#include <vector>

#include "casino/core/casino.h"

// One day book holds at most this many players; a newcomer beyond it plays
// without a record of its own (PlayerIndex == MaxPlayerRecords).
constexpr uint32_t MaxPlayerRecords = 256;

// Starts a new day book when the day has changed, finds or appends the
// player's record, counts the visit, writes it and backs the book up.
void MaintainPlayerRecord(Casino& c);
// Reads TGCTIME.DAT (creating it for today) and resets the book on a new day
// or when it is missing. The date check and the reset are one step under
// TGCTIME.DAT's lock, so of several nodes starting a day only one resets.
void CheckNewDay(Casino& c);
// Starts the day book afresh, empty, and dates it today.
void ResetPlayerDatabase(Casino& c);
// The in-memory record from the host record, with zero tallies.
void FillPlayerRecord(Casino& c);
// Replaces TGCPLAY.DAT by a file holding only the current player's record.
void CreatePlayerDatabase(Casino& c);
// Writes the visit's record at PlayerIndex (OnDisk at the end of a step
// that moved gold); restores the book first when the file has gone. The
// record is read again under the lock and gets this visit's own changes of
// each counter since its last save (c.Player minus c.PlayerAsSaved) on top
// of what the file holds, its names as the file holds them unless the
// visit's own changed (WithOwnChanges); c.Player is then the record written.
void SaveCasinoPlayer(Casino& c, Durability durability);
// file's record with own's changes of each counter since saved added, each
// held within its field's range, and own's names where they differ from
// saved's.
CasinoPlayer WithOwnChanges(const CasinoPlayer& file, const CasinoPlayer& own,
                            const CasinoPlayer& saved);
void RestorePlayerDatabase(Casino& c);
// Replaces TGCBACK.DAT by a copy of TGCPLAY.DAT, under both locks.
void BackUpPlayerDatabase(Casino& c);

// Every whole record of the day book, read in one pass by a caller that
// holds its lock; a partial record at the end is neither counted nor read.
std::vector<CasinoPlayer> ReadDayBook(FileSystem& disk, const std::string& playPath);

// The returning-player test: a stored real name matches when it is not
// empty and occurs inside the host's real name or equals it in any case.
bool RealNameMatches(const std::string& stored, const std::string& host);
