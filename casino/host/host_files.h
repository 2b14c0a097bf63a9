#pragma once
// The visit's work on TARN's files: the node's INFO file, the player's
// record in PLAYER.DAT, the OUT file and the spouse lookup. Every open of
// PLAYER.DAT, the OUT file and the marriage files is under its lock file.
#include <string>

#include "casino/core/casino.h"

void ReadNodeInfo(Casino& c);
void LoadHostPlayer(Casino& c);
void SaveHostPlayer(Casino& c);
void CommitHostPlayer(Casino& c);
std::string FindSpouseName(Casino& c);
void WriteOutFile(Casino& c, const std::string& location);
void WriteNodeInfo(Casino& c);
void FinishNodeInfo(Casino& c);
