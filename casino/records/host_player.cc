#include "casino/records/host_player.h"

#include <algorithm>

#include "common/records.h"

static_assert(sizeof(HostPlayer::Raw) == HostPlayerSize);

HostPlayer DecodeHostPlayer(const std::string& bytes) {
  HostPlayer h;
  std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), HostPlayerSize), h.Raw.begin());
  const uint8_t* p = h.Raw.data();
  h.Name = GetText(p + 0, 20);
  h.RealName = GetText(p + 21, 50);
  h.HitPoints = static_cast<int16_t>(GetLE(p + 72, 2));
  h.MaxHitPoints = static_cast<int16_t>(GetLE(p + 78, 2));
  h.WeaponNumber = static_cast<int16_t>(GetLE(p + 80, 2));
  h.WeaponName = GetText(p + 82, 20);
  h.ForestFights = static_cast<int16_t>(GetLE(p + 105, 2));
  h.PlayerFights = static_cast<int16_t>(GetLE(p + 107, 2));
  h.GoldInHand = GetLE(p + 109, 4);
  h.GoldInBank = GetLE(p + 113, 4);
  h.Defence = static_cast<int16_t>(GetLE(p + 117, 2));
  h.Strength = static_cast<int16_t>(GetLE(p + 119, 2));
  h.Charm = static_cast<int16_t>(GetLE(p + 121, 2));
  h.Level = static_cast<int16_t>(GetLE(p + 127, 2));
  h.ArmourName = GetText(p + 131, 20);
  h.ArmourNumber = static_cast<int16_t>(GetLE(p + 152, 2));
  h.Away = p[154];
  h.Gems = static_cast<int16_t>(GetLE(p + 156, 2));
  h.Experience = GetLE(p + 158, 4);
  h.Sex = p[162];
  h.Lays = static_cast<int16_t>(GetLE(p + 166, 2));
  h.On_Now = p[170];
  h.SkillsClass = p[179];
  h.Horse = static_cast<int16_t>(GetLE(p + 180, 2));
  h.Children = static_cast<int16_t>(GetLE(p + 210, 2));
  h.GamesWon = static_cast<int16_t>(GetLE(p + 212, 2));
  h.DeathKnightPoints = static_cast<int8_t>(p[214]);
  h.MysticalPoints = static_cast<int8_t>(p[215]);
  h.ThievingPoints = static_cast<int8_t>(p[216]);
  h.DeathKnightUses = static_cast<int8_t>(p[217]);
  h.MysticalUses = static_cast<int8_t>(p[218]);
  h.ThievingUses = static_cast<int8_t>(p[219]);
  h.MarriedTo = static_cast<int16_t>(GetLE(p + 221, 2));
  h.PlayerKills = static_cast<int16_t>(GetLE(p + 227, 2));
  return h;
}

std::string EncodeHostPlayer(const HostPlayer& h) {
  // Start from the record as read so the host's own bytes survive.
  std::array<uint8_t, HostPlayerSize> raw = h.Raw;
  uint8_t* p = raw.data();
  PutText(p + 0, 20, h.Name);
  PutText(p + 21, 50, h.RealName);
  PutLE(p + 72, 2, h.HitPoints);
  PutLE(p + 78, 2, h.MaxHitPoints);
  PutLE(p + 80, 2, h.WeaponNumber);
  PutText(p + 82, 20, h.WeaponName);
  PutLE(p + 105, 2, h.ForestFights);
  PutLE(p + 107, 2, h.PlayerFights);
  PutLE(p + 109, 4, h.GoldInHand);
  PutLE(p + 113, 4, h.GoldInBank);
  PutLE(p + 117, 2, h.Defence);
  PutLE(p + 119, 2, h.Strength);
  PutLE(p + 121, 2, h.Charm);
  PutLE(p + 127, 2, h.Level);
  PutText(p + 131, 20, h.ArmourName);
  PutLE(p + 152, 2, h.ArmourNumber);
  p[154] = h.Away;
  PutLE(p + 156, 2, h.Gems);
  PutLE(p + 158, 4, h.Experience);
  p[162] = h.Sex;
  PutLE(p + 166, 2, h.Lays);
  p[170] = h.On_Now;
  p[179] = h.SkillsClass;
  PutLE(p + 180, 2, h.Horse);
  PutLE(p + 210, 2, h.Children);
  PutLE(p + 212, 2, h.GamesWon);
  p[214] = static_cast<uint8_t>(h.DeathKnightPoints);
  p[215] = static_cast<uint8_t>(h.MysticalPoints);
  p[216] = static_cast<uint8_t>(h.ThievingPoints);
  p[217] = static_cast<uint8_t>(h.DeathKnightUses);
  p[218] = static_cast<uint8_t>(h.MysticalUses);
  p[219] = static_cast<uint8_t>(h.ThievingUses);
  PutLE(p + 221, 2, h.MarriedTo);
  PutLE(p + 227, 2, h.PlayerKills);
  return std::string(raw.begin(), raw.end());
}
