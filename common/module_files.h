#pragma once
// The names of the module's own files, in its directory: TGCASINO and
// TGCEDIT share them. (TGCASINO.LOG's is in module_log.h.)

inline constexpr const char* ConfigFileName = "CASINO.DAT";     // the sysop's settings, the jackpot
inline constexpr const char* PlayFileName = "TGCPLAY.DAT";      // the day book
inline constexpr const char* BackFileName = "TGCBACK.DAT";      // the day book's backup
inline constexpr const char* TimeFileName = "TGCTIME.DAT";      // the day book's date
inline constexpr const char* UsageFileName = "TGCUSAGE.TXT";    // the usage report
inline constexpr const char* EditorConfigName = "TGCEDIT.CFG";  // where TGCEDIT finds the day book
