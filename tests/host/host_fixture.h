#pragma once
// PLAYER.DAT builders shared by the host tests.
#include <string>
#include <vector>

#include "casino/records/host_player.h"
#include "tests/support/fakes.h"

// A record whose every byte tells its record and offset apart, with valid
// text lengths and a readable name, so a wrong offset or a stray write
// shows in a byte comparison.
inline std::string PatternRecord(int k) {
  std::string r(HostPlayerSize, '\0');
  for (uint32_t i = 0; i < HostPlayerSize; ++i) r[i] = static_cast<char>((k * 37 + i * 11 + 1) & 0xFF);
  std::string name = "Player " + std::to_string(k);
  r[0] = static_cast<char>(name.size());
  r.replace(1, name.size(), name);
  r[21] = 4;   // full name
  r[82] = 6;   // weapon name
  r[131] = 6;  // armour name
  return r;
}

inline std::string PatternPlayerFile(int records) {
  std::string bytes;
  for (int k = 0; k < records; ++k) bytes += PatternRecord(k);
  return bytes;
}

// A player whose every statistic is in range.
inline HostPlayer SanePlayer(const std::string& name) {
  HostPlayer p;
  p.Name = name;
  p.RealName = "Kim Sane";
  p.Level = 3;
  p.HitPoints = 30;
  p.MaxHitPoints = 30;
  p.WeaponNumber = 2;
  p.WeaponName = "Dagger";
  p.ForestFights = 12;
  p.PlayerFights = 3;
  p.GoldInHand = 500;
  p.GoldInBank = 1000;
  p.Defence = 20;
  p.Strength = 25;
  p.Charm = 4;
  p.ArmourName = "Leather";
  p.ArmourNumber = 1;
  p.Gems = 5;
  p.Experience = 400;
  p.Lays = 1;
  p.On_Now = 1;
  p.Children = 2;
  p.GamesWon = 1;
  p.DeathKnightPoints = 5;
  p.MysticalPoints = 6;
  p.ThievingPoints = 7;
  p.DeathKnightUses = 1;
  p.MysticalUses = 2;
  p.ThievingUses = 3;
  p.MarriedTo = -1;
  p.PlayerKills = 0;
  return p;
}

// PLAYER.DAT of pattern records with `player` at `index`, loaded as the
// visiting player.
inline void LoadWith(TestCasino& t, const HostPlayer& player, int index, int records = 3) {
  std::string bytes = PatternPlayerFile(records);
  bytes.replace(index * HostPlayerSize, HostPlayerSize, EncodeHostPlayer(player));
  WriteBytes(t.host.file("PLAYER.DAT"), bytes);
  t.c.Host.Info.RecordNumber = static_cast<uint8_t>(index);
  t.c.Host.Player = DecodeHostPlayer(bytes.substr(index * HostPlayerSize, HostPlayerSize));
  t.c.Host.Loaded = true;
}
