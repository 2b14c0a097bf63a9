/*
 * Runs many scripted visits at the same time on one world and proves from the callers' screens
 * that no update was lost. MakeLoadWorld writes the players and keeps the starting state,
 * RunLoadVisits plays one thread per node, and CheckLoadWorld compares the files left on disk with
 * that state and the screens. ReadScreens links the two: it replays a caller's output into the
 * gold the player must end with. Node n always plays record n - 1, and results[n - 1] is its
 * outcome, so the world needs at least as many players as visits. The checks read the files
 * without locks and belong after all visits have ended.
 */
#include "tools/load_visits.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <thread>

#include "casino/records/tarn_files.h"
#include "common/module_files.h"
#include "common/module_log.h"
#include "common/text_files.h"

namespace fs = std::filesystem;

namespace {

// Three digits keep the names equally long for k from 0 to 999: 7 gives "Load Player 007".
std::string Numbered(const char* prefix, int k) {
  char text[40];
  std::snprintf(text, sizeof text, "%s %03d", prefix, k);
  return text;
}

// Same length and distinct, so no real name occurs inside another's (the
// day book finds a returning player by that test).
std::string LoadName(int record) { return Numbered("Load Player", record); }
std::string LoadRealName(int record) { return Numbered("Load Caller", record); }

// A player with every statistic in range, so no repair touches the record,
// and the bytes the module does not interpret set to a pattern.
HostPlayer LoadPlayer(int record) {
  HostPlayer p;
  // The pattern differs by record, so bytes copied from a neighbour would show. It wraps at 256:
  // byte 10 of record 2 is 310 + 14 + 1 = 325, stored as 69. The named fields are set after it.
  for (size_t i = 0; i < p.Raw.size(); ++i) p.Raw[i] = static_cast<uint8_t>(i * 31 + record * 7 + 1);
  p.Name = LoadName(record);
  p.RealName = LoadRealName(record);
  p.Level = 5;
  p.HitPoints = 100;
  p.MaxHitPoints = 100;
  p.WeaponNumber = 5;
  p.WeaponName = "Long Sword";
  p.ArmourNumber = 5;
  p.ArmourName = "Chain Mail";
  p.ForestFights = 20;
  p.PlayerFights = 3;
  // The record number in both amounts makes each player's gold distinct, so a record written to
  // the wrong place cannot pass for the right one.
  p.GoldInHand = 100'000 + record;
  p.GoldInBank = 50'000 + record;
  p.Defence = 75;
  p.Strength = 90;
  p.Charm = 12;
  p.Gems = 40;
  p.Experience = 7'500;
  p.SkillsClass = 1;
  p.Children = 6;
  p.MarriedTo = -1;
  p.DeathKnightPoints = 5;
  p.DeathKnightUses = 1;
  return p;
}

// What node n does, chosen so nodes differ.
struct LoadPlan {
  // All amounts are gold. The withdrawal is smaller than the deposit, so the two together always
  // move gold from hand to bank.
  int32_t Deposit, Withdrawal;
  int Inserts;
  bool InsertAfterPull;  // a coin fed and never pulled for: still the jackpot's
  int32_t Bet, Number;
};

// Node 3, for example, deposits 1003, withdraws 303, feeds 4 coins before the pull and 1 after it,
// and bets 13 on number 4. The number stays within 1 to 100: node 99 gets 100 and node 100 gets 1.
LoadPlan PlanOf(int node) {
  return {1'000 + node, 300 + node, 1 + node % 4, node % 3 == 0, 10 + node, node % 100 + 1};
}

// The carriage return is the caller's Enter key, which ends a typed number; menu choices are sent
// without one.
std::string Amount(int32_t value) { return std::to_string(value) + "\r"; }

// The caller's screens as text: ANSI sequences out, one string a line.
std::vector<std::string> PlainLines(const std::string& output) {
  // Starts with one empty line, so back() is valid from the first character on.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < output.size(); ++i) {
    char ch = output[i];
    if (ch == '\x1b' && i + 1 < output.size() && output[i + 1] == '[') {
      // Skips to the letter that ends the sequence, and the loop's own increment then steps over
      // that letter. A sequence cut off by the end of the output is dropped.
      i += 2;
      while (i < output.size() && !std::isalpha(static_cast<unsigned char>(output[i]))) ++i;
      continue;
    }
    if (ch == '\n') {
      lines.emplace_back();
    } else if (ch != '\r') {
      lines.back() += ch;
    }
  }
  return lines;
}

// Reads a number with thousands commas, "101,003" as 101003. Text without a digit makes stoll
// throw, so callers pass only what a pattern matched or a line known to hold a number.
int32_t Grouped(const std::string& text) {
  std::string digits;
  for (char ch : text)
    if (ch != ',') digits += ch;
  return static_cast<int32_t>(std::stoll(digits));
}

// What a finished visit must have removed: lock files by their suffix, temporary files by their
// leading dot, and OUT files by their prefix.
bool IsLeftBehind(const std::string& name) {
  bool lock = name.ends_with(".DAX") || name.ends_with(".TXX") || name.ends_with(".CFX");
  return lock || name.starts_with(".") || name.starts_with("OUT.");
}

}  // namespace

LoadWorld MakeLoadWorld(const std::string& root, const std::string& program, int players) {
  LoadWorld w;
  w.World = MakeSampleWorld(root, program);
  std::string records;
  for (int k = 0; k < players; ++k) {
    w.StartRecords.push_back(EncodeHostPlayer(LoadPlayer(k)));
    records += w.StartRecords.back();
  }
  // Replaces the sample world's players altogether, so record k on disk is StartRecords[k] and the
  // file holds nothing else.
  WriteFileAtomically(SystemFileSystem(), w.World.TarnDir + HostPlayerFileName, records);
  // This and the files below are read before any visit starts; CheckLoadWorld takes them as the
  // state to compare with.
  w.StartConfig = ReadTextLines(SystemFileSystem(), w.World.CasinoDir + ConfigFileName);
  for (const char* name : {"TARN.EXE", VizidaMarriageName, BardMarriageName, NewsFileName, ModuleListName}) {
    std::string path = w.World.TarnDir + name;
    w.UntouchedFiles.emplace_back(path, ReadWholeFile(SystemFileSystem(), path));
  }
  return w;
}

HostVisit LoadVisit(const LoadWorld& world, int node) {
  const LoadPlan plan = PlanOf(node);
  HostVisit v;
  v.Node = node;
  // Nodes count from 1 and records from 0. The record number is one byte, so 256 is the highest
  // node that has a record of its own.
  v.RecordNumber = static_cast<uint8_t>(node - 1);
  v.CallerName = LoadRealName(node - 1);
  v.ExtraArgs = {"/P0"};
  v.TimeoutSeconds = 120;
  const char* const hall = "What is your choice?";
  const char* const bank = "ATM Service:";
  const char* const slots = "Choose a Slot Menu option:";
  const char* const wheel = "Leave Roulette";
  auto& s = v.Steps;
  // Each step looks only past the previous match, so every repeated prompt here stands for a new
  // screen. The order must follow the module's menus exactly, since a step whose text does not
  // come holds up all that follow.
  s = {{"MORE", "\r"}, {"MORE", "\r"}, {"MORE", "\r"}};
  s.insert(s.end(), {{hall, "6"},
                     {bank, "D"}, {"Deposit how much", Amount(plan.Deposit)}, {"MORE", "\r"},
                     {bank, "W"}, {"Withdraw how much", Amount(plan.Withdrawal)}, {"MORE", "\r"},
                     {bank, "Q"}, {"MORE", "\r"},
                     {hall, "3"}});
  // The menu comes back after each coin, so each insert waits for it afresh.
  for (int i = 0; i < plan.Inserts; ++i) s.push_back({slots, "I"});
  s.push_back({slots, "P"});
  // This coin is fed with no pull after it, yet the screens still count it as paid and the jackpot
  // must hold it.
  if (plan.InsertAfterPull) s.push_back({slots, "I"});
  s.push_back({slots, "Q"});
  s.insert(s.end(), {{hall, "1"},
                     {"Your Bet:", Amount(plan.Bet)},
                     {wheel, "3"}, {"Your Number", Amount(plan.Number)},
                     {wheel, "S"},
                     {wheel, "Q"}, {"MORE", "\r"},
                     {hall, "Q"},
                     {"Turned player's", ""}});
  return v;
}

std::vector<HostResult> RunLoadVisits(const LoadWorld& world, int count) {
  // Sized before the threads start: each writes its own element, so no lock is needed and nothing
  // moves under them.
  std::vector<HostResult> results(static_cast<size_t>(count));
  std::vector<std::thread> nodes;
  for (int node = 1; node <= count; ++node) {
    nodes.emplace_back([&world, &results, node] {
      results[node - 1] = RunVisitAsHost(world.World.TarnDir, LoadVisit(world, node));
    });
  }
  // The threads hold references to world and results, so all must end before this function
  // returns.
  for (std::thread& t : nodes) t.join();
  return results;
}

// Follows the gold line by line from the starting record. Lines that report a change move the
// running amounts, and lines that state a total are compared with them. A mismatch is recorded but
// the running amount is kept, so the final figures rest on the reported changes alone. Bank
// business moves gold between Hand and Bank and leaves WonLost as it is.
ScreenAccount ReadScreens(const HostPlayer& start, const std::string& output) {
  ScreenAccount a;
  a.Hand = start.GoldInHand;
  a.Bank = start.GoldInBank;
  int32_t bet = 0;
  auto shown = [&](const char* what, int32_t onScreen, int32_t followed) {
    if (onScreen == followed) return;
    a.Problems.push_back(std::string(what) + " shown as " + std::to_string(onScreen) +
                         ", but the screens before it make it " + std::to_string(followed));
  };
  // The patterns are static because building a regex is slow and this function runs once per
  // visit.
  static const std::regex deposited(R"(You DEPOSITED ([\d,]+) Gold Coins\.)");
  static const std::regex withdrew(R"(You WITHDREW ([\d,]+) Gold Coins\.)");
  static const std::regex inserted(R"(into the machine\.  You have ([\d,]+) Gold Coins\.)");
  static const std::regex slotWin(R"(Notice:  You won ([\d,]+) Gold Coins!!)");
  static const std::regex betIs(R"(Your bet is ([\d,]+) Gold coins\.)");
  static const std::regex wheelWin(R"(You WIN ([\d,]+) !)");
  static const std::regex winnings(R"(WINNINGS are ([\d,]+) Gold !)");
  static const std::regex bankShown(R"(You have ([\d,]+) Gold in Bank\.)");
  static const std::regex handShown(R"(You have ([\d,]+) (Gold in Hand|Gold on Hand|Gold Coins on Hand|Gold Coins now)\.)");
  std::smatch m;
  for (const std::string& line : PlainLines(output)) {
    if (std::regex_search(line, m, deposited)) {
      a.Hand -= Grouped(m[1]);
      a.Bank += Grouped(m[1]);
    } else if (std::regex_search(line, m, withdrew)) {
      a.Hand += Grouped(m[1]);
      a.Bank -= Grouped(m[1]);
    } else if (std::regex_search(line, m, inserted)) {
      // This screen shows the gold before the coin is taken, so the comparison must come before
      // the 25 is subtracted.
      shown("gold in hand before a coin", Grouped(m[1]), a.Hand);
      a.Hand -= 25;
      a.WonLost -= 25;
      ++a.CoinsFed;
    } else if (std::regex_search(line, m, slotWin)) {
      a.Hand += Grouped(m[1]);
      a.WonLost += Grouped(m[1]);
    } else if (std::regex_search(line, m, betIs)) {
      // The bet is only remembered here. A lost spin takes it off later, and a win adds the amount
      // shown: with a bet of 13, a loss changes Hand and WonLost by -13 each.
      bet = Grouped(m[1]);
    } else if (std::regex_search(line, m, wheelWin) || std::regex_search(line, m, winnings)) {
      a.Hand += Grouped(m[1]);
      a.WonLost += Grouped(m[1]);
    } else if (line.find("Sorry, you did not win.") != std::string::npos) {
      a.Hand -= bet;
      a.WonLost -= bet;
    } else if (std::regex_search(line, m, bankShown)) {
      shown("gold in the bank", Grouped(m[1]), a.Bank);
    } else if (std::regex_search(line, m, handShown)) {
      shown("gold in hand", Grouped(m[1]), a.Hand);
    }
    // Kept out of the chain above, so a line that also reports an amount can still set these
    // marks.
    if (line.find("J A C K P O T") != std::string::npos) a.HitJackpot = true;
    if (line.find("Turned player's On_Now TARN Stat off.") != std::string::npos) a.Completed = true;
  }
  return a;
}

DayStamp LocalToday() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, so January, month 0, becomes 1.
  return DayStamp{static_cast<uint16_t>(local.tm_year + 1900),
                  static_cast<uint16_t>(local.tm_mon + 1), static_cast<uint16_t>(local.tm_mday)};
}

LoadReport CheckLoadWorld(const LoadWorld& world, const std::vector<HostResult>& results,
                          const DayStamp& day) {
  LoadReport report;
  auto problem = [&](const std::string& text) { report.Problems.push_back(text); };
  const SampleWorld& w = world.World;
  const size_t players = world.StartRecords.size();

  // Each visit, from its own screens.
  std::vector<ScreenAccount> accounts;
  for (size_t k = 0; k < results.size(); ++k) {
    const HostResult& r = results[k];
    const std::string node = "node " + std::to_string(k + 1) + ": ";
    if (!r.StepFailed.empty()) problem(node + "never showed \"" + r.StepFailed + "\"");
    if (r.TimedOut) problem(node + "timed out");
    if (r.ExitCode != 0) problem(node + "exit code " + std::to_string(r.ExitCode));
    // Index 4 is the minutes line. Either 60 or 59 passes, so a small difference in how long a
    // visit took does not matter.
    if (r.InfoAfter.size() != 14 || (r.InfoAfter[4] != "60" && r.InfoAfter[4] != "59"))
      problem(node + "INFO file not written back with its minutes");
    // An account is added even for a visit that failed, which keeps accounts[k] in step with
    // record k.
    accounts.push_back(ReadScreens(DecodeHostPlayer(world.StartRecords[k]), r.Output));
    const ScreenAccount& a = accounts.back();
    if (!a.Completed) problem(node + "did not reach the closing screen");
    for (const std::string& p : a.Problems) problem(node + p);
    report.CoinsFed += a.CoinsFed;
    report.JackpotHit = report.JackpotHit || a.HitJackpot;
  }

  // PLAYER.DAT: each visited record as its screens said, nothing else moved.
  std::string disk = ReadWholeFile(SystemFileSystem(), w.TarnDir + HostPlayerFileName);
  if (disk.size() != players * HostPlayerSize) problem("PLAYER.DAT is " + std::to_string(disk.size()) + " bytes");
  // The second condition stops before a cut-off record, so a short file is reported by its size
  // and never decoded in part.
  for (size_t k = 0; k < players && (k + 1) * HostPlayerSize <= disk.size(); ++k) {
    HostPlayer expected = DecodeHostPlayer(world.StartRecords[k]);
    // Players beyond the visits keep their starting record as the expected one, so any change to
    // them counts as a problem.
    if (k < accounts.size()) {
      expected.GoldInHand = accounts[k].Hand;
      expected.GoldInBank = accounts[k].Bank;
      expected.On_Now = 0;
    }
    std::string record = disk.substr(k * HostPlayerSize, HostPlayerSize);
    // Whole records are compared, not just the gold, so the message below can show equal amounts
    // when some other byte differs.
    if (record == EncodeHostPlayer(expected)) continue;
    HostPlayer found = DecodeHostPlayer(record);
    problem("PLAYER.DAT record " + std::to_string(k) + ": gold " + std::to_string(found.GoldInHand) +
            " (screens " + std::to_string(expected.GoldInHand) + "), bank " +
            std::to_string(found.GoldInBank) + " (screens " + std::to_string(expected.GoldInBank) +
            "), or other bytes changed");
  }

  // The day book: one record per visit, each with its gold won or lost.
  std::string book = ReadWholeFile(SystemFileSystem(), w.CasinoDir + PlayFileName);
  std::map<std::string, CasinoPlayer> byName;
  // A part of a record at the end is not decoded; the size check after the loop reports it.
  for (size_t at = 0; at + CasinoPlayerSize <= book.size(); at += CasinoPlayerSize) {
    CasinoPlayer p = DecodeCasinoPlayer(book.substr(at, CasinoPlayerSize));
    if (!byName.emplace(p.RealName, p).second) problem("day book: " + p.RealName + " twice");
  }
  // The exact size, with no name twice and every visitor found below, also rules out records of
  // anyone else.
  if (book.size() != results.size() * CasinoPlayerSize)
    problem("day book holds " + std::to_string(book.size()) + " bytes");
  for (size_t k = 0; k < accounts.size(); ++k) {
    auto found = byName.find(LoadRealName(static_cast<int>(k)));
    if (found == byName.end()) {
      problem("day book: no record of " + LoadRealName(static_cast<int>(k)));
      continue;
    }
    const CasinoPlayer& p = found->second;
    // KidsSold and GemsReceived must be 0 because the script never goes near such business;
    // GoldWonLost must equal what the screens added up to, without the bank transfers.
    if (p.VisitsToday != 1 || p.PlayerName != LoadName(static_cast<int>(k)) || p.HostRecordNumber != k ||
        p.GoldWonLost != accounts[k].WonLost || p.KidsSold != 0 || p.GemsReceived != 0) {
      problem("day book: " + p.RealName + " won/lost " + std::to_string(p.GoldWonLost) + " (screens " +
              std::to_string(accounts[k].WonLost) + "), visits " + std::to_string(p.VisitsToday));
    }
  }
  if (ReadWholeFile(SystemFileSystem(), w.CasinoDir + BackFileName) != book)
    problem("TGCBACK.DAT is not the day book");
  if (ReadWholeFile(SystemFileSystem(), w.CasinoDir + TimeFileName) != EncodeDayStamp(day))
    problem("TGCTIME.DAT is not today");

  // The jackpot: every coin fed is in it; the other lines are as made.
  std::vector<std::string> config = ReadTextLines(SystemFileSystem(), w.CasinoDir + ConfigFileName);
  if (config.size() != world.StartConfig.size()) {
    problem("CASINO.DAT has " + std::to_string(config.size()) + " lines");
  } else {
    // Widened to 64 bits before subtracting, so the difference cannot overflow. Node 3 alone, with
    // its 5 coins, would account for a growth of 125.
    report.JackpotGrowth = int64_t{Grouped(config[7])} - Grouped(world.StartConfig[7]);
    // Coins are added by all nodes to one shared line, so an update lost between two of them shows
    // here as a multiple of 25 missing. Once somebody hits the jackpot the sum no longer holds and
    // is not checked.
    if (!report.JackpotHit && report.JackpotGrowth != 25 * report.CoinsFed)
      problem("the jackpot grew by " + std::to_string(report.JackpotGrowth) + ", but " +
              std::to_string(25 * report.CoinsFed) + " gold was fed");
    for (size_t i = 0; i < config.size(); ++i) {
      // The jackpot line was judged above; the line before it may change only when the jackpot was
      // hit.
      if (i == 7 || (i == 6 && report.JackpotHit)) continue;
      if (config[i] != world.StartConfig[i]) problem("CASINO.DAT line " + std::to_string(i + 1) + " changed");
    }
  }

  for (const auto& [path, bytes] : world.UntouchedFiles)
    if (ReadWholeFile(SystemFileSystem(), path) != bytes) problem(path + " changed");
  for (const std::string& dir : {w.TarnDir, w.CasinoDir}) {
    for (const auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      if (IsLeftBehind(name)) problem("left behind: " + dir + name);
    }
  }
  // The log's mere existence counts as a problem, and its text is passed on to say what happened.
  if (fs::exists(w.CasinoDir + ModuleLogName))
    problem("TGCASINO.LOG: " + ReadWholeFile(SystemFileSystem(), w.CasinoDir + ModuleLogName));
  return report;
}
