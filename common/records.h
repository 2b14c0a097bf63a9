#pragma once
// The module's own data files: CASINO.DAT (nine text lines), the 86-byte
// day-book records of TGCPLAY.DAT / TGCBACK.DAT and the 6-byte TGCTIME.DAT.
// Binary records are little-endian; a text field of capacity n is a length
// byte and n characters, and the bytes after the length are kept as read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct CasinoConfig {
  std::string HostDirectory;    // a path: kept whole
  std::string ModuleDirectory;  // a path: kept whole
  std::string SysopName;        // at most 50
  std::string SysopHandle;      // at most 20
  std::string BoardName;        // at most 50
  uint8_t MaxVisitsPerDay = 0;
  std::string JackpotWinner;    // at most 20
  int32_t JackpotAmount = 0;
  int16_t MaxKidsPerDay = 0;
  bool operator==(const CasinoConfig&) const = default;
};

// By the reading rules: texts cut to capacity, numbers converted leniently
// and kept in their field's width; missing lines read as empty.
CasinoConfig ParseCasinoConfig(const std::vector<std::string>& lines);
std::vector<std::string> FormatCasinoConfig(const CasinoConfig& config);

constexpr uint32_t CasinoPlayerSize = 86;

struct CasinoPlayer {
  std::string RealName;    // capacity 50
  std::string PlayerName;  // capacity 20
  uint8_t HostRecordNumber = 0;
  uint8_t VisitsToday = 0;
  int16_t KidsSold = 0;
  int16_t GemsReceived = 0;
  int16_t DefenceGained = 0;
  int16_t StrengthGained = 0;
  int32_t GoldWonLost = 0;
  // The record as last read, so undefined bytes survive a rewrite.
  std::array<uint8_t, CasinoPlayerSize> Raw{};
};

CasinoPlayer DecodeCasinoPlayer(std::string_view bytes);
std::string EncodeCasinoPlayer(const CasinoPlayer& player);

constexpr uint32_t DayStampSize = 6;

struct DayStamp {
  uint16_t Year = 0;
  uint16_t Month = 0;
  uint16_t Day = 0;
};

DayStamp DecodeDayStamp(const std::string& bytes);
std::string EncodeDayStamp(const DayStamp& stamp);

// Little-endian field codecs shared by every record layout.
int32_t GetLE(const uint8_t* p, int size);  // sign-extended
void PutLE(uint8_t* p, int size, int64_t value);
std::string GetText(const uint8_t* p, int capacity);
void PutText(uint8_t* p, int capacity, const std::string& text);
