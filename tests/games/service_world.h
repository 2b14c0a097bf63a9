#pragma once
// A small world for the hall's services: PLAYER.DAT with three host records
// and TGCPLAY.DAT with three day-book records, the visiting player in the
// middle of each. Bytes no field names are filled with a pattern, so a
// write that touches more than it should shows in a byte comparison.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "casino/core/player_database.h"
#include "casino/host/host_files.h"
#include "tests/support/fakes.h"

// Offsets of the host record fields the services touch.
enum HostOffset : uint32_t {
  AtName = 0, AtRealName = 21, AtWeaponName = 82, AtGoldInHand = 109, AtGoldInBank = 113,
  AtDefence = 117, AtStrength = 119, AtLevel = 127, AtArmourName = 131, AtGems = 156,
  AtSex = 162, AtOnNow = 170, AtChildren = 210, AtMarriedTo = 221,
};
// Offsets of the day-book record fields.
enum DayOffset : uint32_t {
  AtPlayerRealName = 0, AtPlayerName = 51, AtKidsSold = 74, AtGemsReceived = 76,
  AtDefenceGained = 78, AtStrengthGained = 80,
};

// One field's new value: offset, width in bytes, value.
struct FieldValue {
  uint32_t Offset;
  int Size;
  int64_t Value;
};

inline void PutBytes(std::string& bytes, uint32_t at, int size, int64_t value) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void PutName(std::string& bytes, uint32_t at, const std::string& text) {
  bytes[at] = static_cast<char>(text.size());
  bytes.replace(at + 1, text.size(), text);
}

struct ServiceWorld {
  static constexpr uint8_t Record = 1;      // in PLAYER.DAT
  static constexpr uint32_t DayIndex = 1;   // in TGCPLAY.DAT

  TestCasino t;
  std::string host;  // the player's host record, before Open
  std::string day;   // the player's day-book record, before Open
  std::string playerFileBefore;
  std::string dayFileBefore;

  ServiceWorld() {
    host = Pattern(HostPlayerSize, 3);
    PutName(host, AtName, "Brannoc");
    PutName(host, AtRealName, "Ada Quill");
    PutName(host, AtWeaponName, "Rusty Sabre");
    PutName(host, AtArmourName, "Leather Vest");
    Host(AtOnNow, 1, 1);
    Host(AtLevel, 2, 1);
    Host(AtSex, 1, 0);
    Host(AtGoldInHand, 4, 0);
    Host(AtGoldInBank, 4, 0);
    Host(AtGems, 2, 0);
    Host(AtChildren, 2, 0);
    Host(AtStrength, 2, 100);
    Host(AtDefence, 2, 100);
    Host(AtMarriedTo, 2, -1);

    day = Pattern(CasinoPlayerSize, 11);
    PutName(day, AtPlayerRealName, "Ada Quill");
    PutName(day, AtPlayerName, "Brannoc");
    day[72] = static_cast<char>(Record);
    day[73] = 1;
    for (uint32_t at : {AtKidsSold, AtGemsReceived, AtDefenceGained, AtStrengthGained}) Day(at, 2, 0);
    PutBytes(day, 82, 4, 0);

    t.c.Config.MaxKidsPerDay = 500;
    t.c.Config.MaxVisitsPerDay = 10;
  }

  void Host(uint32_t at, int size, int64_t value) { PutBytes(host, at, size, value); }
  void Day(uint32_t at, int size, int64_t value) { PutBytes(day, at, size, value); }

  // Writes both files and loads the player the way a visit does.
  void Open() {
    playerFileBefore = Pattern(HostPlayerSize, 5) + host + Pattern(HostPlayerSize, 7);
    dayFileBefore = Pattern(CasinoPlayerSize, 13) + day + Pattern(CasinoPlayerSize, 17);
    WriteBytes(t.host.file("PLAYER.DAT"), playerFileBefore);
    WriteBytes(t.module.file("TGCPLAY.DAT"), dayFileBefore);
    t.c.Host.Info.RecordNumber = Record;
    LoadHostPlayer(t.c);
    t.c.PlayerIndex = DayIndex;
    t.c.Player = DecodeCasinoPlayer(day);
    t.c.DatabaseExists = true;
    t.c.Flags.SmithIsMale = static_cast<uint8_t>(host[AtSex]) == 5;
  }

  std::string PlayerFile() const { return ReadBytes(t.host.file("PLAYER.DAT")); }
  std::string DayFile() const { return ReadBytes(t.module.file("TGCPLAY.DAT")); }

  // The files as they were, with the given fields of the player's records
  // changed.
  std::string PlayerFileWith(std::initializer_list<FieldValue> fields) const {
    std::string bytes = playerFileBefore;
    for (const FieldValue& f : fields) PutBytes(bytes, Record * HostPlayerSize + f.Offset, f.Size, f.Value);
    return bytes;
  }
  std::string DayFileWith(std::initializer_list<FieldValue> fields) const {
    std::string bytes = dayFileBefore;
    for (const FieldValue& f : fields) PutBytes(bytes, DayIndex * CasinoPlayerSize + f.Offset, f.Size, f.Value);
    return bytes;
  }

  void Type(const std::string& keys) { t.door.Type(keys); }
  const std::string& Transcript() const { return t.door.transcript; }

  static std::string Pattern(uint32_t size, int seed) {
    std::string bytes(size, '\0');
    for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 37 + seed * 101) & 0xFF);
    return bytes;
  }
};

// Counts the times text occurs in haystack.
inline int Occurrences(const std::string& haystack, const std::string& text) {
  int n = 0;
  for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + 1)) ++n;
  return n;
}
