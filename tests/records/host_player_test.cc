/*
 * Pins the byte layout of the host's 236-byte player record from both directions. Decoding is
 * checked with hand-placed bytes at fixed offsets, encoding by comparing its output with the
 * record that was decoded. Between them the tests require that a decoded player also carries the
 * bytes no field uses, so that decoding, changing one field and encoding again touches that
 * field's bytes and nothing else. The host's data depends on this, since an offset or width that
 * is off by one would spill into a neighbouring field.
 */
#include "casino/records/host_player.h"
#include "tests/host/host_fixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace std::string_literals;

namespace {

// Offsets of the fields differing between two encodings.
std::vector<uint32_t> Differences(const std::string& a, const std::string& b) {
  // Both strings must hold a full record, as the loop reads HostPlayerSize bytes of each. The
  // offsets come out in ascending order, which lets a test compare them with a plain list.
  std::vector<uint32_t> at;
  for (uint32_t i = 0; i < HostPlayerSize; ++i)
    if (a[i] != b[i]) at.push_back(i);
  return at;
}

TEST(HostPlayerCodec, RecordIs236Bytes) {
  EXPECT_EQ(EncodeHostPlayer(HostPlayer{}).size(), 236u);
}

TEST(HostPlayerCodec, DecodesEachFieldAtItsOffset) {
  struct Case {
    uint32_t offset;
    // The literals below carry the s suffix because many hold zero bytes. As a plain C string, the
    // gold value that starts with 0x00 would end before its first byte.
    std::string bytes;
    // Every field is widened to 64 bits, so a value read with the wrong sign shows up as a
    // different number.
    std::function<int64_t(const HostPlayer&)> field;
    int64_t expected;
  };
  // Numbers are stored low byte first: 0x2C 0x01 is 0x012C, or 300. Signed fields get a value with
  // the top bit set, such as 0xFB 0xFF for -5 in two bytes, or 0xC8 for 200 - 256 = -56 in one.
  const std::vector<Case> cases = {
      {72, "\x34\x12"s, [](auto& p) { return p.HitPoints; }, 0x1234},
      {72, "\xFB\xFF"s, [](auto& p) { return p.HitPoints; }, -5},
      {78, "\x10\x00"s, [](auto& p) { return p.MaxHitPoints; }, 16},
      {80, "\x07\x00"s, [](auto& p) { return p.WeaponNumber; }, 7},
      {105, "\x2C\x01"s, [](auto& p) { return p.ForestFights; }, 300},
      {107, "\xFF\x7F"s, [](auto& p) { return p.PlayerFights; }, 32767},
      {109, "\x01\x02\x03\x84"s, [](auto& p) { return p.GoldInHand; },
       int32_t(0x84030201u)},
      {113, "\x00\x94\x35\x77"s, [](auto& p) { return p.GoldInBank; }, 2000000000},
      {117, "\x00\x80"s, [](auto& p) { return p.Defence; }, -32768},
      {119, "\x19\x00"s, [](auto& p) { return p.Strength; }, 25},
      {121, "\x04\x00"s, [](auto& p) { return p.Charm; }, 4},
      {127, "\x28\x00"s, [](auto& p) { return p.Level; }, 40},
      {152, "\x0F\x00"s, [](auto& p) { return p.ArmourNumber; }, 15},
      {154, "\x00"s, [](auto& p) { return p.Away; }, 0},
      {156, "\xFC\xFF"s, [](auto& p) { return p.Gems; }, -4},
      {158, "\xFF\xFF\xFF\xFF"s, [](auto& p) { return p.Experience; }, -1},
      {162, "\x05"s, [](auto& p) { return p.Sex; }, 5},
      {166, "\x02\x00"s, [](auto& p) { return p.Lays; }, 2},
      {170, "\x01"s, [](auto& p) { return p.On_Now; }, 1},
      {179, "\x03"s, [](auto& p) { return p.SkillsClass; }, 3},
      {180, "\x01\x00"s, [](auto& p) { return p.Horse; }, 1},
      {210, "\xFE\xFF"s, [](auto& p) { return p.Children; }, -2},
      {212, "\x09\x00"s, [](auto& p) { return p.GamesWon; }, 9},
      {214, "\xC8"s, [](auto& p) { return p.DeathKnightPoints; }, -56},
      {215, "\x64"s, [](auto& p) { return p.MysticalPoints; }, 100},
      {216, "\x80"s, [](auto& p) { return p.ThievingPoints; }, -128},
      {217, "\x01"s, [](auto& p) { return p.DeathKnightUses; }, 1},
      {218, "\x7F"s, [](auto& p) { return p.MysticalUses; }, 127},
      {219, "\xFF"s, [](auto& p) { return p.ThievingUses; }, -1},
      {221, "\x03\x00"s, [](auto& p) { return p.MarriedTo; }, 3},
      {227, "\xE8\x03"s, [](auto& p) { return p.PlayerKills; }, 1000},
  };
  for (const Case& k : cases) {
    std::string raw(HostPlayerSize, '\xAA');  // neighbours that would show in a wrong width
    raw.replace(k.offset, k.bytes.size(), k.bytes);
    EXPECT_EQ(k.field(DecodeHostPlayer(raw)), k.expected) << "offset " << k.offset;
  }
}

TEST(HostPlayerCodec, DecodesTextsByTheirLengthByte) {
  // The filler is a printable letter, so a decoder that ran past the length byte would return a
  // name with x's at its end.
  std::string raw(HostPlayerSize, 'x');
  // One length byte and five letters make the six bytes replaced. The literal is split because "A"
  // is a hex digit and would otherwise be taken into the escape; "Dagger" below needs the same.
  raw.replace(0, 6, "\x05" "Aldan");
  raw.replace(21, 9, "\x08Kim Dale");
  raw.replace(82, 7, "\x06" "Dagger");
  raw.replace(131, 8, "\x07Leather");
  HostPlayer p = DecodeHostPlayer(raw);
  EXPECT_EQ(p.Name, "Aldan");
  EXPECT_EQ(p.RealName, "Kim Dale");
  EXPECT_EQ(p.WeaponName, "Dagger");
  EXPECT_EQ(p.ArmourName, "Leather");
}

// Comparing whole records also covers the gaps between fields and the leftover bytes behind short
// texts.
TEST(HostPlayerCodec, RoundTripsEveryByteIncludingUnusedOnes) {
  for (int k : {0, 1, 7, 44, 200}) {
    std::string raw = PatternRecord(k);
    EXPECT_EQ(EncodeHostPlayer(DecodeHostPlayer(raw)), raw) << "record " << k;
  }
}

TEST(HostPlayerCodec, ChangingAFieldWritesOnlyItsBytes) {
  struct Case {
    const char* what;
    std::function<void(HostPlayer&)> change;
    std::vector<uint32_t> bytes;
  };
  // Each new value has to differ from the pattern in every byte of its field, or the list of
  // differences would come out shorter. Inverting all bits ensures that for the one-byte fields.
  const std::vector<Case> cases = {
      {"gold in hand", [](auto& p) { p.GoldInHand = 0x11223344; }, {109, 110, 111, 112}},
      {"gems", [](auto& p) { p.Gems = 0x5566; }, {156, 157}},
      {"on now", [](auto& p) { p.On_Now = static_cast<uint8_t>(p.On_Now ^ 0xFF); }, {170}},
      {"thieving uses", [](auto& p) { p.ThievingUses = static_cast<int8_t>(~p.ThievingUses); }, {219}},
      {"player kills", [](auto& p) { p.PlayerKills = 0x0A0B; }, {227, 228}},
  };
  const std::string raw = PatternRecord(5);
  for (const Case& k : cases) {
    HostPlayer p = DecodeHostPlayer(raw);
    k.change(p);
    EXPECT_EQ(Differences(raw, EncodeHostPlayer(p)), k.bytes) << k.what;
  }
}

TEST(HostPlayerCodec, ShorterNameKeepsTheBytesAfterItsLength) {
  const std::string raw = PatternRecord(3);  // "Player 3"
  HostPlayer p = DecodeHostPlayer(raw);
  p.Name = "Al";
  std::string out = EncodeHostPlayer(p);
  EXPECT_EQ(out.substr(0, 3), std::string("\x02" "Al"));
  // The old name's letters from the third on, "ayer 3", are still there after "Al". Only the
  // length byte tells a reader to ignore them.
  EXPECT_EQ(out.substr(3), raw.substr(3));
}

TEST(HostPlayerCodec, OverlongNameIsCutAndSparesTheNextField) {
  const std::string raw = PatternRecord(3);
  HostPlayer p = DecodeHostPlayer(raw);
  p.Name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string out = EncodeHostPlayer(p);
  // 0x14 is 20, the most letters the field holds. With the length byte it fills offsets 0 to 20,
  // and the real name begins at 21.
  EXPECT_EQ(out.substr(0, 21), "\x14" "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(out.substr(21), raw.substr(21));
  EXPECT_EQ(DecodeHostPlayer(out).Name, "ABCDEFGHIJKLMNOPQRST");
}

}  // namespace
