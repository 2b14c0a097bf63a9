/*
 * Translates between the 236 bytes of one PLAYER.DAT record and the typed fields of HostPlayer.
 * Decoding copies the bytes into Raw and fills the fields from there; encoding lays the fields
 * over a copy of Raw, so h.Raw itself keeps the bytes as read. Both directions share one table of
 * offsets, and the static_asserts stop the build when neighbouring fields no longer meet. A new
 * field needs an offset, a line in the decoder and one of the same width in the encoder, or
 * changes to it are lost.
 */
#include "casino/records/host_player.h"

#include <algorithm>

#include "common/records.h"

// Both functions address Raw by file offset, so it must be exactly as long as the record.
static_assert(sizeof(HostPlayer::Raw) == HostPlayerSize);

namespace {

// PLAYER.DAT offsets. A text is its length byte, then its capacity of
// characters; the numbers are little-endian.
constexpr int kName = 0, kNameCapacity = 20;
constexpr int kRealName = 21, kRealNameCapacity = 50;
constexpr int kHitPoints = 72;
constexpr int kMaxHitPoints = 78;
constexpr int kWeaponNumber = 80;
// The weapon's name takes 1 + 20 bytes, 82 to 102. Bytes 103 and 104, before kForestFights, are
// not interpreted.
constexpr int kWeaponName = 82, kItemNameCapacity = 20;  // and the armour's name
constexpr int kForestFights = 105;
constexpr int kPlayerFights = 107;
constexpr int kGoldInHand = 109;
constexpr int kGoldInBank = 113;
constexpr int kDefence = 117;
constexpr int kStrength = 119;
constexpr int kCharm = 121;
constexpr int kLevel = 127;
constexpr int kArmourName = 131;
constexpr int kArmourNumber = 152;
// One byte only: byte 155, before kGems, belongs to no field here and must not be written by
// widening this one.
constexpr int kAway = 154;
constexpr int kGems = 156;
constexpr int kExperience = 158;
constexpr int kSex = 162;
constexpr int kLays = 166;
constexpr int kOnNow = 170;
constexpr int kSkillsClass = 179;
// Two bytes, 180 and 181. Nothing from 182 up to kChildren at 210 is decoded, so those bytes reach
// the output only through Raw.
constexpr int kHorse = 180;
constexpr int kChildren = 210;
constexpr int kGamesWon = 212;
constexpr int kDeathKnightPoints = 214;
constexpr int kMysticalPoints = 215;
constexpr int kThievingPoints = 216;
constexpr int kDeathKnightUses = 217;
constexpr int kMysticalUses = 218;
constexpr int kThievingUses = 219;
constexpr int kMarriedTo = 221;
constexpr int kPlayerKills = 227;
// The runs of fields that follow each other without a gap.
static_assert(kName + 1 + kNameCapacity == kRealName);
// 21 + 1 length byte + 50 characters = 72.
static_assert(kRealName + 1 + kRealNameCapacity == kHitPoints);
static_assert(kMaxHitPoints + 2 == kWeaponNumber && kWeaponNumber + 2 == kWeaponName);
static_assert(kForestFights + 2 == kPlayerFights && kPlayerFights + 2 == kGoldInHand);
// Gold is four bytes wide: 109 + 4 = 113 and 113 + 4 = 117.
static_assert(kGoldInHand + 4 == kGoldInBank && kGoldInBank + 4 == kDefence);
static_assert(kDefence + 2 == kStrength && kStrength + 2 == kCharm);
// 131 + 1 + 20 = 152, and the two-byte number after the name ends at 154.
static_assert(kArmourName + 1 + kItemNameCapacity == kArmourNumber && kArmourNumber + 2 == kAway);
static_assert(kGems + 2 == kExperience && kExperience + 4 == kSex);
static_assert(kSkillsClass + 1 == kHorse);
static_assert(kChildren + 2 == kGamesWon && kGamesWon + 2 == kDeathKnightPoints);
static_assert(kDeathKnightPoints + 1 == kMysticalPoints && kMysticalPoints + 1 == kThievingPoints &&
              kThievingPoints + 1 == kDeathKnightUses && kDeathKnightUses + 1 == kMysticalUses &&
              kMysticalUses + 1 == kThievingUses);
// The last field ends at 227 + 2 = 229, which leaves seven undecoded bytes at the end of the
// record.
static_assert(kPlayerKills + 2 <= static_cast<int>(HostPlayerSize));

}  // namespace

// Input of the wrong length is not reported. A short string leaves the rest of Raw zero, so the
// fields there read as 0 or empty; bytes beyond 236 are ignored. A caller that must tell a damaged
// record from a real one has to check the length itself.
HostPlayer DecodeHostPlayer(const std::string& bytes) {
  HostPlayer h;
  std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), HostPlayerSize), h.Raw.begin());
  const uint8_t* p = h.Raw.data();
  h.Name = GetText(p + kName, kNameCapacity);
  h.RealName = GetText(p + kRealName, kRealNameCapacity);
  // The cast to int16_t restores the sign of a two-byte value: FF FF becomes -1, not 65,535. The
  // stat repair of a visit looks for negative values, so the sign matters.
  h.HitPoints = static_cast<int16_t>(GetLE(p + kHitPoints, 2));
  h.MaxHitPoints = static_cast<int16_t>(GetLE(p + kMaxHitPoints, 2));
  h.WeaponNumber = static_cast<int16_t>(GetLE(p + kWeaponNumber, 2));
  h.WeaponName = GetText(p + kWeaponName, kItemNameCapacity);
  h.ForestFights = static_cast<int16_t>(GetLE(p + kForestFights, 2));
  h.PlayerFights = static_cast<int16_t>(GetLE(p + kPlayerFights, 2));
  h.GoldInHand = GetLE(p + kGoldInHand, 4);
  h.GoldInBank = GetLE(p + kGoldInBank, 4);
  h.Defence = static_cast<int16_t>(GetLE(p + kDefence, 2));
  h.Strength = static_cast<int16_t>(GetLE(p + kStrength, 2));
  h.Charm = static_cast<int16_t>(GetLE(p + kCharm, 2));
  h.Level = static_cast<int16_t>(GetLE(p + kLevel, 2));
  h.ArmourName = GetText(p + kArmourName, kItemNameCapacity);
  h.ArmourNumber = static_cast<int16_t>(GetLE(p + kArmourNumber, 2));
  h.Away = p[kAway];
  h.Gems = static_cast<int16_t>(GetLE(p + kGems, 2));
  h.Experience = GetLE(p + kExperience, 4);
  h.Sex = p[kSex];
  h.Lays = static_cast<int16_t>(GetLE(p + kLays, 2));
  h.On_Now = p[kOnNow];
  h.SkillsClass = p[kSkillsClass];
  h.Horse = static_cast<int16_t>(GetLE(p + kHorse, 2));
  h.Children = static_cast<int16_t>(GetLE(p + kChildren, 2));
  h.GamesWon = static_cast<int16_t>(GetLE(p + kGamesWon, 2));
  // The skill bytes are signed as well: a stored 200 reads as -56.
  h.DeathKnightPoints = static_cast<int8_t>(p[kDeathKnightPoints]);
  h.MysticalPoints = static_cast<int8_t>(p[kMysticalPoints]);
  h.ThievingPoints = static_cast<int8_t>(p[kThievingPoints]);
  h.DeathKnightUses = static_cast<int8_t>(p[kDeathKnightUses]);
  h.MysticalUses = static_cast<int8_t>(p[kMysticalUses]);
  h.ThievingUses = static_cast<int8_t>(p[kThievingUses]);
  h.MarriedTo = static_cast<int16_t>(GetLE(p + kMarriedTo, 2));
  h.PlayerKills = static_cast<int16_t>(GetLE(p + kPlayerKills, 2));
  return h;
}

// Returns exactly 236 bytes whatever the fields hold. Offsets and widths must mirror
// DecodeHostPlayer, so that a record decoded and encoded without changes keeps its numbers.
std::string EncodeHostPlayer(const HostPlayer& h) {
  // Start from the record as read so the host's own bytes survive.
  std::array<uint8_t, HostPlayerSize> raw = h.Raw;
  uint8_t* p = raw.data();
  PutText(p + kName, kNameCapacity, h.Name);
  PutText(p + kRealName, kRealNameCapacity, h.RealName);
  PutLE(p + kHitPoints, 2, h.HitPoints);
  PutLE(p + kMaxHitPoints, 2, h.MaxHitPoints);
  // A width of 4 here would run over the length byte of the weapon's name at 82.
  PutLE(p + kWeaponNumber, 2, h.WeaponNumber);
  PutText(p + kWeaponName, kItemNameCapacity, h.WeaponName);
  PutLE(p + kForestFights, 2, h.ForestFights);
  PutLE(p + kPlayerFights, 2, h.PlayerFights);
  PutLE(p + kGoldInHand, 4, h.GoldInHand);
  PutLE(p + kGoldInBank, 4, h.GoldInBank);
  PutLE(p + kDefence, 2, h.Defence);
  PutLE(p + kStrength, 2, h.Strength);
  PutLE(p + kCharm, 2, h.Charm);
  PutLE(p + kLevel, 2, h.Level);
  PutText(p + kArmourName, kItemNameCapacity, h.ArmourName);
  PutLE(p + kArmourNumber, 2, h.ArmourNumber);
  p[kAway] = h.Away;
  PutLE(p + kGems, 2, h.Gems);
  PutLE(p + kExperience, 4, h.Experience);
  p[kSex] = h.Sex;
  PutLE(p + kLays, 2, h.Lays);
  p[kOnNow] = h.On_Now;
  p[kSkillsClass] = h.SkillsClass;
  PutLE(p + kHorse, 2, h.Horse);
  PutLE(p + kChildren, 2, h.Children);
  PutLE(p + kGamesWon, 2, h.GamesWon);
  // The cast keeps the bit pattern, so -56 goes back as 200, the byte it was read from.
  p[kDeathKnightPoints] = static_cast<uint8_t>(h.DeathKnightPoints);
  p[kMysticalPoints] = static_cast<uint8_t>(h.MysticalPoints);
  p[kThievingPoints] = static_cast<uint8_t>(h.ThievingPoints);
  p[kDeathKnightUses] = static_cast<uint8_t>(h.DeathKnightUses);
  p[kMysticalUses] = static_cast<uint8_t>(h.MysticalUses);
  p[kThievingUses] = static_cast<uint8_t>(h.ThievingUses);
  PutLE(p + kMarriedTo, 2, h.MarriedTo);
  PutLE(p + kPlayerKills, 2, h.PlayerKills);
  return std::string(raw.begin(), raw.end());
}
