/*
 * Converts between stored lines or bytes and the structs, without touching a file. The
 * configuration goes by line position, so parsing and formatting must keep the same order. Binary
 * records pass through the number and text codecs at fixed offsets. A decoded player carries its
 * raw bytes along, and encoding starts from them.
 */
#include "common/records.h"

#include <algorithm>
#include <cstring>

namespace {

// CASINO.DAT text capacities, lines 1 to 5 and 7.
constexpr size_t kSysopNameCapacity = 50;
constexpr size_t kHandleCapacity = 20;
constexpr size_t kBoardNameCapacity = 50;
constexpr size_t kWinnerCapacity = 20;

// TGCPLAY.DAT offsets.
constexpr int kRealName = 0, kRealNameCapacity = 50;
constexpr int kPlayerName = 51, kPlayerNameCapacity = 20;
constexpr int kHostRecordNumber = 72;
constexpr int kVisitsToday = 73;
constexpr int kKidsSold = 74;
constexpr int kGemsReceived = 76;
constexpr int kDefenceGained = 78;
constexpr int kStrengthGained = 80;
constexpr int kGoldWonLost = 82;
// A text field takes one length byte plus its capacity: 0 + 1 + 50 = 51, then 51 + 1 + 20 = 72. A
// text capacity changed alone stops the build.
static_assert(kRealName + 1 + kRealNameCapacity == kPlayerName);
static_assert(kPlayerName + 1 + kPlayerNameCapacity == kHostRecordNumber);
static_assert(kGoldWonLost + 4 == CasinoPlayerSize);
static_assert(3 * 2 == DayStampSize);

std::string Line(const std::vector<std::string>& lines, size_t index) {
  return index < lines.size() ? lines[index] : std::string();
}

std::string Cut(const std::string& text, size_t capacity) { return text.substr(0, capacity); }

// An optional sign, then digits; whatever follows is ignored, and a line
// without a leading number is 0. Unsigned arithmetic keeps the low bits of
// any length of digits without overflow.
uint64_t LenientNumber(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  // Unsigned negation wraps, so the low bits are those of the negative number: "-5" cut to 8 bits
  // is 251, to signed 16 bits -5.
  return negative ? 0 - value : value;
}

}  // namespace

CasinoConfig ParseCasinoConfig(const std::vector<std::string>& lines) {
  CasinoConfig c;
  // The directories are paths, never cut to the old 100 characters.
  c.HostDirectory = Line(lines, 0);
  c.ModuleDirectory = Line(lines, 1);
  c.SysopName = Cut(Line(lines, 2), kSysopNameCapacity);
  c.SysopHandle = Cut(Line(lines, 3), kHandleCapacity);
  c.BoardName = Cut(Line(lines, 4), kBoardNameCapacity);
  // Only the low 8 bits stay: "300" gives 44.
  c.MaxVisitsPerDay = static_cast<uint8_t>(LenientNumber(Line(lines, 5)) & 0xFF);
  c.JackpotWinner = Cut(Line(lines, 6), kWinnerCapacity);
  c.JackpotAmount = static_cast<int32_t>(static_cast<uint32_t>(LenientNumber(Line(lines, 7)) & 0xFFFFFFFFu));
  // The low 16 bits are read as signed, so "40000" becomes -25536.
  c.MaxKidsPerDay = static_cast<int16_t>(static_cast<uint16_t>(LenientNumber(Line(lines, 8)) & 0xFFFF));
  return c;
}

std::vector<std::string> FormatCasinoConfig(const CasinoConfig& c) {
  // Texts go out uncut; the capacities apply when the lines are parsed again.
  return {c.HostDirectory,
          c.ModuleDirectory,
          c.SysopName,
          c.SysopHandle,
          c.BoardName,
          std::to_string(c.MaxVisitsPerDay),
          c.JackpotWinner,
          std::to_string(c.JackpotAmount),
          std::to_string(c.MaxKidsPerDay)};
}

int32_t GetLE(const uint8_t* p, int size) {
  uint32_t value = 0;
  // Starts at the highest byte: the bytes 34 12 build 0x12, then 0x1234.
  for (int i = size - 1; i >= 0; --i) value = value << 8 | p[i];
  switch (size) {
    case 1: return static_cast<int8_t>(value);
    // Narrowing makes the top stored bit the sign: FF FF is gathered as 65535 and returned as -1.
    case 2: return static_cast<int16_t>(value);
    default: return static_cast<int32_t>(value);
  }
}

// Stores the low size bytes, lowest first, and drops higher bits silently; -2 in two bytes is FE
// FF.
void PutLE(uint8_t* p, int size, int64_t value) {
  uint64_t bits = static_cast<uint64_t>(value);
  for (int i = 0; i < size; ++i) p[i] = static_cast<uint8_t>(bits >> (8 * i));
}

std::string GetText(const uint8_t* p, int capacity) {
  // A damaged length byte cannot reach past the field.
  int length = std::min<int>(p[0], capacity);
  return std::string(reinterpret_cast<const char*>(p + 1), static_cast<size_t>(length));
}

void PutText(uint8_t* p, int capacity, const std::string& text) {
  // The bytes after the new length keep what they held.
  size_t length = std::min(text.size(), static_cast<size_t>(capacity));
  // The length has one byte, so capacity must not exceed 255.
  p[0] = static_cast<uint8_t>(length);
  std::memcpy(p + 1, text.data(), length);
}

CasinoPlayer DecodeCasinoPlayer(std::string_view bytes) {
  CasinoPlayer r;
  // A short input leaves the rest of Raw zero and a long one is cut, so the fields below stay
  // inside the 86 bytes.
  std::memcpy(r.Raw.data(), bytes.data(), std::min<size_t>(bytes.size(), CasinoPlayerSize));
  const uint8_t* p = r.Raw.data();
  r.RealName = GetText(p + kRealName, kRealNameCapacity);
  r.PlayerName = GetText(p + kPlayerName, kPlayerNameCapacity);
  r.HostRecordNumber = p[kHostRecordNumber];
  r.VisitsToday = p[kVisitsToday];
  r.KidsSold = static_cast<int16_t>(GetLE(p + kKidsSold, 2));
  r.GemsReceived = static_cast<int16_t>(GetLE(p + kGemsReceived, 2));
  r.DefenceGained = static_cast<int16_t>(GetLE(p + kDefenceGained, 2));
  r.StrengthGained = static_cast<int16_t>(GetLE(p + kStrengthGained, 2));
  r.GoldWonLost = GetLE(p + kGoldWonLost, 4);
  return r;
}

std::string EncodeCasinoPlayer(const CasinoPlayer& player) {
  // Text bytes past a new length come from this copy: "Bob" written over "Robert" leaves "ert"
  // behind it.
  std::array<uint8_t, CasinoPlayerSize> raw = player.Raw;
  uint8_t* p = raw.data();
  PutText(p + kRealName, kRealNameCapacity, player.RealName);
  PutText(p + kPlayerName, kPlayerNameCapacity, player.PlayerName);
  p[kHostRecordNumber] = player.HostRecordNumber;
  p[kVisitsToday] = player.VisitsToday;
  PutLE(p + kKidsSold, 2, player.KidsSold);
  PutLE(p + kGemsReceived, 2, player.GemsReceived);
  PutLE(p + kDefenceGained, 2, player.DefenceGained);
  PutLE(p + kStrengthGained, 2, player.StrengthGained);
  PutLE(p + kGoldWonLost, 4, player.GoldWonLost);
  return std::string(reinterpret_cast<const char*>(raw.data()), raw.size());
}

DayStamp DecodeDayStamp(const std::string& bytes) {
  // Zeroed first, so a short or empty input reads as zero where bytes are missing.
  uint8_t raw[DayStampSize] = {};
  std::memcpy(raw, bytes.data(), std::min<size_t>(bytes.size(), DayStampSize));
  DayStamp s;
  // GetLE extends the sign and the cast undoes it: a stored 40000 returns as -25536 and becomes
  // 40000 again.
  s.Year = static_cast<uint16_t>(GetLE(raw, 2));
  s.Month = static_cast<uint16_t>(GetLE(raw + 2, 2));
  s.Day = static_cast<uint16_t>(GetLE(raw + 4, 2));
  return s;
}

std::string EncodeDayStamp(const DayStamp& stamp) {
  uint8_t raw[DayStampSize];
  PutLE(raw, 2, stamp.Year);
  PutLE(raw + 2, 2, stamp.Month);
  PutLE(raw + 4, 2, stamp.Day);
  return std::string(reinterpret_cast<const char*>(raw), DayStampSize);
}
