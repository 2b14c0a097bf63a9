#pragma once
// The names of TARN's files the module reads and writes, in TARN's
// directory: the visit's and the sysop's commands'.
#include <string>

inline constexpr const char* HostPlayerFileName = "PLAYER.DAT";  // TARN's players
inline constexpr const char* ModuleListName = "3RDPARTY.DAT";    // the modules TARN offers
inline constexpr const char* NewsFileName = "LOGNOW.TXT";        // the daily news
// The spouse files: the record number of the player married to Vizida, or
// to the bard Tam Lyren, on the first line.
inline constexpr const char* VizidaMarriageName = "MARRAGE.DAT";
inline constexpr const char* BardMarriageName = "MARBARD.DAT";

// INFO.<node>, the node's INFO file, and OUT.<record number>, the file that
// tells TARN where a player is.
inline constexpr const char* NodeInfoPrefix = "INFO.";
inline constexpr const char* OutFilePrefix = "OUT.";
inline std::string NodeInfoName(int node) { return NodeInfoPrefix + std::to_string(node); }
inline std::string OutFileName(int record) { return OutFilePrefix + std::to_string(record); }

// The copies of the module list kept beside it by INSTALL and REMOVE: the
// list's base name (its first 8 characters) with these extensions, a
// backup, and the list being rewritten.
inline constexpr const char* InstallCopyExtension = ".ZKI";
inline constexpr const char* RemovalCopyExtension = ".ZKR";
inline constexpr const char* ListBackupName = "3RDPARTY.BAK";
inline constexpr const char* ListTemporaryName = "3RDPARTY.xyz";
inline std::string ListCopyName(const std::string& listName, const char* extension) {
  return listName.substr(0, 8) + extension;
}
