// Arbitrary bytes as the binary records: a record read and written back is
// the bytes it was read from, except that a length byte above its field's
// capacity is written as the capacity (the text read is cut there); and any
// field values written read back as they were.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>

#include "casino/records/host_player.h"
#include "common/records.h"

namespace {

using Fields = std::initializer_list<std::pair<int, int>>;  // offset and capacity or width

// The record made of the input's first bytes, zero-filled when it is short.
std::string RecordOf(const uint8_t* data, size_t size, size_t recordSize) {
  std::string bytes(reinterpret_cast<const char*>(data), std::min(size, recordSize));
  bytes.resize(recordSize, '\0');
  return bytes;
}

// What a rewrite leaves: the bytes as read with each text's length byte
// cut to its capacity.
std::string Normalised(std::string bytes, Fields texts) {
  for (auto [offset, capacity] : texts) {
    auto length = static_cast<unsigned char>(bytes[offset]);
    if (length > capacity) bytes[offset] = static_cast<char>(capacity);
  }
  return bytes;
}

const Fields kCasinoPlayerTexts = {{0, 50}, {51, 20}};
const Fields kCasinoPlayerNumbers = {{72, 1}, {73, 1}, {74, 2}, {76, 2}, {78, 2}, {80, 2}, {82, 4}};
const Fields kHostPlayerTexts = {{0, 20}, {21, 50}, {82, 20}, {131, 20}};
const Fields kHostPlayerNumbers = {
    {72, 2},  {78, 2},  {80, 2},  {105, 2}, {107, 2}, {109, 4}, {113, 4}, {117, 2}, {119, 2},
    {121, 2}, {127, 2}, {152, 2}, {154, 1}, {156, 2}, {158, 4}, {162, 1}, {166, 2}, {170, 1},
    {179, 1}, {180, 2}, {210, 2}, {212, 2}, {214, 1}, {215, 1}, {216, 1}, {217, 1}, {218, 1},
    {219, 1}, {221, 2}, {227, 2}};

// A write changes only the numbers, the length bytes and the characters of
// the texts as written: the bytes past a text's length and the bytes of no
// field keep what the record held.
void CheckOnlyFieldsWritten(const std::string& before, const std::string& after, Fields texts,
                            Fields numbers) {
  if (before.size() != after.size()) std::abort();
  std::string expected = before;
  for (auto [offset, width] : numbers) {
    for (int i = 0; i < width; ++i) expected[offset + i] = after[offset + i];
  }
  for (auto [offset, capacity] : texts) {
    int length = static_cast<unsigned char>(after[offset]);
    if (length > capacity) std::abort();
    for (int i = 0; i <= length; ++i) expected[offset + i] = after[offset + i];
  }
  if (expected != after) std::abort();
}

void CheckRawRoundTrips(const uint8_t* data, size_t size) {
  std::string casino = RecordOf(data, size, CasinoPlayerSize);
  if (EncodeCasinoPlayer(DecodeCasinoPlayer(casino)) != Normalised(casino, kCasinoPlayerTexts))
    std::abort();

  std::string stamp = RecordOf(data, size, DayStampSize);
  if (EncodeDayStamp(DecodeDayStamp(stamp)) != stamp) std::abort();

  std::string host = RecordOf(data, size, HostPlayerSize);
  if (EncodeHostPlayer(DecodeHostPlayer(host)) != Normalised(host, kHostPlayerTexts)) std::abort();
}

template <typename T>
void Fill(FuzzedDataProvider& in, T& field) {
  field = in.ConsumeIntegral<T>();
}

void Fill(FuzzedDataProvider& in, std::string& text, size_t capacity) {
  text = in.ConsumeRandomLengthString(capacity);
}

// Fields set from the input over a record of other input bytes.
void CheckFieldRoundTrips(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::string under = RecordOf(data, size, HostPlayerSize);

  CasinoPlayer c = DecodeCasinoPlayer(under);
  Fill(in, c.RealName, 50);
  Fill(in, c.PlayerName, 20);
  Fill(in, c.HostRecordNumber);
  Fill(in, c.VisitsToday);
  Fill(in, c.KidsSold);
  Fill(in, c.GemsReceived);
  Fill(in, c.DefenceGained);
  Fill(in, c.StrengthGained);
  Fill(in, c.GoldWonLost);
  std::string written = EncodeCasinoPlayer(c);
  if (written.size() != CasinoPlayerSize) std::abort();
  CasinoPlayer cr = DecodeCasinoPlayer(written);
  if (cr.RealName != c.RealName || cr.PlayerName != c.PlayerName ||
      cr.HostRecordNumber != c.HostRecordNumber || cr.VisitsToday != c.VisitsToday ||
      cr.KidsSold != c.KidsSold || cr.GemsReceived != c.GemsReceived ||
      cr.DefenceGained != c.DefenceGained || cr.StrengthGained != c.StrengthGained ||
      cr.GoldWonLost != c.GoldWonLost)
    std::abort();

  DayStamp d;
  Fill(in, d.Year);
  Fill(in, d.Month);
  Fill(in, d.Day);
  DayStamp dr = DecodeDayStamp(EncodeDayStamp(d));
  if (dr.Year != d.Year || dr.Month != d.Month || dr.Day != d.Day) std::abort();

  HostPlayer h = DecodeHostPlayer(under);
  Fill(in, h.Name, 20);
  Fill(in, h.RealName, 50);
  Fill(in, h.HitPoints);
  Fill(in, h.MaxHitPoints);
  Fill(in, h.WeaponNumber);
  Fill(in, h.WeaponName, 20);
  Fill(in, h.ForestFights);
  Fill(in, h.PlayerFights);
  Fill(in, h.GoldInHand);
  Fill(in, h.GoldInBank);
  Fill(in, h.Defence);
  Fill(in, h.Strength);
  Fill(in, h.Charm);
  Fill(in, h.Level);
  Fill(in, h.ArmourName, 20);
  Fill(in, h.ArmourNumber);
  Fill(in, h.Away);
  Fill(in, h.Gems);
  Fill(in, h.Experience);
  Fill(in, h.Sex);
  Fill(in, h.Lays);
  Fill(in, h.On_Now);
  Fill(in, h.SkillsClass);
  Fill(in, h.Horse);
  Fill(in, h.Children);
  Fill(in, h.GamesWon);
  Fill(in, h.DeathKnightPoints);
  Fill(in, h.MysticalPoints);
  Fill(in, h.ThievingPoints);
  Fill(in, h.DeathKnightUses);
  Fill(in, h.MysticalUses);
  Fill(in, h.ThievingUses);
  Fill(in, h.MarriedTo);
  Fill(in, h.PlayerKills);
  std::string hostWritten = EncodeHostPlayer(h);
  if (hostWritten.size() != HostPlayerSize) std::abort();
  HostPlayer hr = DecodeHostPlayer(hostWritten);
  if (hr.Name != h.Name || hr.RealName != h.RealName || hr.HitPoints != h.HitPoints ||
      hr.MaxHitPoints != h.MaxHitPoints || hr.WeaponNumber != h.WeaponNumber ||
      hr.WeaponName != h.WeaponName || hr.ForestFights != h.ForestFights ||
      hr.PlayerFights != h.PlayerFights || hr.GoldInHand != h.GoldInHand ||
      hr.GoldInBank != h.GoldInBank || hr.Defence != h.Defence || hr.Strength != h.Strength ||
      hr.Charm != h.Charm || hr.Level != h.Level || hr.ArmourName != h.ArmourName ||
      hr.ArmourNumber != h.ArmourNumber || hr.Away != h.Away || hr.Gems != h.Gems ||
      hr.Experience != h.Experience || hr.Sex != h.Sex || hr.Lays != h.Lays ||
      hr.On_Now != h.On_Now || hr.SkillsClass != h.SkillsClass || hr.Horse != h.Horse ||
      hr.Children != h.Children || hr.GamesWon != h.GamesWon ||
      hr.DeathKnightPoints != h.DeathKnightPoints || hr.MysticalPoints != h.MysticalPoints ||
      hr.ThievingPoints != h.ThievingPoints || hr.DeathKnightUses != h.DeathKnightUses ||
      hr.MysticalUses != h.MysticalUses || hr.ThievingUses != h.ThievingUses ||
      hr.MarriedTo != h.MarriedTo || hr.PlayerKills != h.PlayerKills)
    std::abort();
  CheckOnlyFieldsWritten(under.substr(0, CasinoPlayerSize), written, kCasinoPlayerTexts,
                         kCasinoPlayerNumbers);
  CheckOnlyFieldsWritten(under, hostWritten, kHostPlayerTexts, kHostPlayerNumbers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckRawRoundTrips(data, size);
  CheckFieldRoundTrips(data, size);
  return 0;
}
