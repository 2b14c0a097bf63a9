#pragma once
// One 236-byte record of TARN's PLAYER.DAT. The module reads and writes
// whole records: the fields below are decoded from Raw and encoded back
// over it, so every byte the module does not interpret keeps its value.
#include <array>
#include <cstdint>
#include <string>

constexpr uint32_t HostPlayerSize = 236;

struct HostPlayer {
  std::string Name;          // capacity 20: the name shown in TARN
  std::string RealName;      // capacity 50: the caller's full name
  int16_t HitPoints = 0;
  int16_t MaxHitPoints = 0;
  int16_t WeaponNumber = 0;
  std::string WeaponName;    // capacity 20
  int16_t ForestFights = 0;
  int16_t PlayerFights = 0;
  int32_t GoldInHand = 0;
  int32_t GoldInBank = 0;
  int16_t Defence = 0;
  int16_t Strength = 0;
  int16_t Charm = 0;
  int16_t Level = 0;
  std::string ArmourName;    // capacity 20
  int16_t ArmourNumber = 0;
  uint8_t Away = 0;
  int16_t Gems = 0;
  int32_t Experience = 0;
  uint8_t Sex = 0;           // 0 male, 5 female
  int16_t Lays = 0;
  uint8_t On_Now = 0;
  uint8_t SkillsClass = 0;   // 1 Death Knight, 2 Mystical, 3 Thieving
  int16_t Horse = 0;
  int16_t Children = 0;
  int16_t GamesWon = 0;
  int8_t DeathKnightPoints = 0;
  int8_t MysticalPoints = 0;
  int8_t ThievingPoints = 0;
  int8_t DeathKnightUses = 0;
  int8_t MysticalUses = 0;
  int8_t ThievingUses = 0;
  int16_t MarriedTo = 0;     // negative when not married to a player
  int16_t PlayerKills = 0;
  std::array<uint8_t, HostPlayerSize> Raw{};
};

HostPlayer DecodeHostPlayer(const std::string& bytes);
std::string EncodeHostPlayer(const HostPlayer& player);
