#pragma once
// The visit's work on TARN's files: the node's INFO file, the player's
// record in PLAYER.DAT, the OUT file and the spouse lookup. Every open of
// PLAYER.DAT, the OUT file and the marriage files is under its lock file.
#include <string>

#include "casino/core/casino.h"
#include "platform/door/door_session.h"

// In the host directory: INFO.<node>, PLAYER.DAT, and the OUT file of the
// visiting player's record.
std::string NodeInfoPath(const Casino& c);
std::string HostPlayerPath(const Casino& c);
std::string OutFilePath(const Casino& c);
// Reads and converts the INFO file into c.Host.Info and loads the player's
// record. Needs no door kit, so program entry can run it before the kit
// opens; a missing file goes to FatalError when the kit is open, else its
// line goes to the console (stderr), and the program ends with ENOENT.
void ReadNodeInfoFile(Casino& c);
// ReadNodeInfoFile without the load of the player's record.
void ReadNodeInfo(Casino& c);
// The session values the kit takes from the INFO file: names, minutes,
// port (0 makes the visit local) and port rate. The node stays as given.
void FillDoorSession(const NodeInfo& info, DoorSession& session);

void LoadHostPlayer(Casino& c);
// Writes the player's record back; OnDisk at the end of a step that moved
// gold, so what the caller was told is on the disk.
void SaveHostPlayer(Casino& c, Durability durability);
// Marks the player on line and saves the record.
void CommitHostPlayer(Casino& c, Durability durability);
std::string FindSpouseName(Casino& c);
void WriteOutFile(Casino& c, const std::string& location);
void WriteNodeInfo(Casino& c);
void FinishNodeInfo(Casino& c);
