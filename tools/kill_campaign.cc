#include "tools/kill_campaign.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "casino/records/tarn_files.h"
#include "common/locks.h"
#include "common/module_files.h"
#include "common/owners.h"
#include "common/records.h"
#include "common/text_files.h"
#include "platform/system/program_end.h"
#include "tools/host_sim.h"
#include "tools/load_visits.h"
#include "tools/sample_world.h"

namespace {

constexpr int32_t DepositAmount = 1;  // Tam, with 1,200 in hand, banks for a thousand visits
constexpr int32_t Coin = 25;          // one insert into the slot machine
constexpr size_t JackpotLine = 7;     // of CASINO.DAT, counted from 0
// The lock-break time, 55 ticks of 18.2 a second: a visit that took as long
// waited for a lock.
constexpr double BreakMs = LockBreakTicks * 1000.0 / 18.2;

// What a campaign visit does besides coming and going.
enum class Errand { None, Banks, Feeds };

// The campaign's players: four deposit gold in the bank, one (whose account
// is full) feeds the slot machine one coin and leaves it unpulled, one with
// an empty pouch only comes and goes. Record 4 (the sysop, asked more at
// exit) and record 5 (repaired at every visit) stay home, so their records
// must never change.
struct CampaignPlayer {
  uint8_t Record;
  Errand Does;
};
constexpr CampaignPlayer Players[] = {{0, Errand::Banks}, {1, Errand::Banks}, {2, Errand::None},
                                      {3, Errand::Feeds}, {6, Errand::Banks}, {7, Errand::Banks}};
constexpr CampaignPlayer CleaningPlayers[] = {{7, Errand::Banks}, {6, Errand::Banks}};

HostVisit CampaignVisit(uint8_t record, Errand does, const std::string& host) {
  HostVisit v;
  v.HostName = host;
  v.Node = record + 1;
  v.RecordNumber = record;
  v.CallerName = SamplePlayers()[record].RealName;
  v.ExtraArgs = {"/P0"};
  v.TimeoutSeconds = 20;
  v.Steps = {{"MORE", "\r"}, {"MORE", "\r"}, {"MORE", "\r"}};
  if (does == Errand::Feeds) {
    v.Steps.insert(v.Steps.end(), {{"What is your choice?", "3"},
                                   {"Choose a Slot Menu option:", "I"},
                                   {"Choose a Slot Menu option:", "Q"}});
  }
  if (does == Errand::Banks) {
    v.Steps.insert(v.Steps.end(), {{"What is your choice?", "6"},
                                   {"What is your choice, ", "D"},
                                   {"Deposit how much", std::to_string(DepositAmount) + "\r"},
                                   {"MORE", "\r"},
                                   {"What is your choice, ", "Q"},
                                   {"MORE", "\r"}});
  }
  v.Steps.insert(v.Steps.end(), {{"What is your choice?", "Q"}, {"Thanks for using my", ""}});
  return v;
}

std::string StripAnsi(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !((bytes[i] >= 'A' && bytes[i] <= 'Z') || (bytes[i] >= 'a' && bytes[i] <= 'z')))
        ++i;
      continue;
    }
    text += bytes[i];
  }
  return text;
}

// The amount the last "You have <n> <what>." line of a screen showed, or -1.
int64_t LastShown(const std::string& text, const std::string& what) {
  for (size_t end = text.rfind(" " + what + "."); end != std::string::npos && end > 0;
       end = text.rfind(" " + what + ".", end - 1)) {
    size_t start = text.find_last_not_of("0123456789,", end - 1);
    if (start == std::string::npos || start + 1 == end || start < 8) continue;
    if (text.compare(start - 8, 9, "You have ") != 0) continue;
    std::string digits;
    for (char c : text.substr(start + 1, end - start - 1))
      if (c != ',') digits += c;
    return std::stoll(digits);
  }
  return -1;
}

HostPlayer WithOnNow(HostPlayer p, uint8_t onNow) {
  p.On_Now = onNow;
  return p;
}

// The record a finished visit of player leaves, from the one it started on.
HostPlayer Finished(const std::string& before, Errand does) {
  HostPlayer p = DecodeHostPlayer(before);
  if (does == Errand::Banks) {
    p.GoldInHand -= DepositAmount;
    p.GoldInBank += DepositAmount;
  }
  if (does == Errand::Feeds) p.GoldInHand -= Coin;
  p.On_Now = 0;
  return p;
}

// Every state a record may be in after a visit killed anywhere: as it was,
// with the on-line marker set or cleared, before or after the deposit or
// the coin.
std::set<std::string> KilledStates(const std::string& before, Errand does) {
  std::set<std::string> states = {before};
  HostPlayer start = DecodeHostPlayer(before);
  HostPlayer end = Finished(before, does);
  for (uint8_t on : {0, 1}) {
    states.insert(EncodeHostPlayer(WithOnNow(start, on)));
    states.insert(EncodeHostPlayer(WithOnNow(end, on)));
  }
  return states;
}

// The whole file, or "" when there is none.
std::string Bytes(const std::string& path) {
  try {
    return ReadWholeFile(SystemFileSystem(), path);
  } catch (const IoError&) {
    return "";
  }
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

bool IsLockName(const std::string& name) {
  return name.ends_with(".DAX") || name.ends_with(".TXX") || name.ends_with(".CFX") ||
         name == "INFO.X" || name == "OUT.X";
}

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class Campaign {
 public:
  Campaign(const std::string& root, const std::string& program, const CampaignOptions& options)
      : w_(MakeSampleWorld(root, program)), options_(options), random_(options.Seed) {
    original_ = Bytes(w_.TarnDir + HostPlayerFileName);
    config_ = ReadTextLines(SystemFileSystem(), w_.CasinoDir + ConfigFileName);
    day_ = LocalToday();
  }

  CampaignReport Run() {
    // The first round runs whole: how long its visits take gives the range
    // the kill moments are drawn from.
    std::map<uint8_t, double> lengths;
    for (const Outcome& o : RunRound(0, lengths)) lengths[o.RecordNumber] = o.Ms;
    for (int cycle = 0; cycle < options_.Cycles; ++cycle) {
      // A player may visit only so often a day: a long campaign starts new
      // days, between rounds, as the date would.
      int most = 0;
      for (const auto& [record, visits] : visitsStarted_) most = std::max(most, visits);
      if (most + options_.Rounds + 3 > SampleVisitsPerDay) StartNewDay();
      for (int round = 0; round < options_.Rounds; ++round) RunRound(options_.KillPercent, lengths);
      // Last, every node dies: nobody is left to clean up after them but the
      // visits to come.
      RunRound(100, lengths);
      bool ownerless = CountLeftovers();
      // Two, one of each sex and unmarried, so the locks of both marriage
      // files are met as well as every other.
      // Each host cleans what its own dead nodes left.
      for (const std::string& host : HostsOrThisOne()) {
        for (const CampaignPlayer& p : CleaningPlayers) {
          auto start = std::chrono::steady_clock::now();
          RunOne(p, host, "a cleaning visit");
          double ms = MsSince(start);
          if (ms >= BreakMs) ++report_.BreakTimeWaits;
          report_.CleaningVisitMs = std::max(report_.CleaningVisitMs, ms);
          // On one host only a lock whose owner was never written makes a
          // visit wait; another host's dead node's lock keeps the timed rule.
          if (!ownerless && options_.Hosts.empty() && ms >= BreakMs)
            Fault("a cleaning visit waited the lock-break time");
        }
      }
      CheckNothingLeft();
    }
    RunRound(0, lengths, &report_.LaterRoundMs);
    if (report_.LaterRoundMs >= BreakMs) Fault("a later visit waited the lock-break time");
    return report_;
  }

 private:
  struct Outcome : HostResult {
    uint8_t RecordNumber = 0;
    Errand Does = Errand::None;
    double Ms = 0;
  };

  std::vector<Outcome> RunRound(int killPercent, const std::map<uint8_t, double>& lengths,
                                double* slowestMs = nullptr) {
    const std::string before = Bytes(w_.TarnDir + HostPlayerFileName);
    std::vector<HostVisit> visits;
    std::vector<Outcome> outcomes(std::size(Players));
    for (const CampaignPlayer& p : Players) {
      const std::vector<std::string> hosts = HostsOrThisOne();
      const std::string& host = hosts[(visits.size() + rounds_) % hosts.size()];
      outcomes[visits.size()].RecordNumber = p.Record;
      outcomes[visits.size()].Does = p.Does;
      HostVisit v = CampaignVisit(p.Record, p.Does, host);
      if (std::uniform_int_distribution<int>(1, 100)(random_) <= killPercent) {
        // Anywhere from its start to a little past the end a whole visit took.
        auto length = lengths.find(p.Record);
        int64_t lastUs = static_cast<int64_t>((length == lengths.end() ? 50.0 : length->second) * 1000);
        v.KillAfterUs = std::uniform_int_distribution<int64_t>(0, lastUs)(random_);
      }
      visits.push_back(v);
    }
    {
      std::vector<std::thread> nodes;
      for (size_t i = 0; i < visits.size(); ++i) {
        nodes.emplace_back([&, i] {
          auto start = std::chrono::steady_clock::now();
          static_cast<HostResult&>(outcomes[i]) = RunVisitAsHost(w_.TarnDir, visits[i]);
          outcomes[i].Ms = MsSince(start);
        });
      }
      for (std::thread& t : nodes) t.join();
    }
    ++rounds_;  // the next round puts each player on the next host
    for (size_t i = 0; i < visits.size(); ++i) {
      ++report_.Visits;
      if (outcomes[i].Killed) ++report_.Killed;
      if (outcomes[i].Ms >= BreakMs) ++report_.BreakTimeWaits;
      if (slowestMs && outcomes[i].Ms > *slowestMs) *slowestMs = outcomes[i].Ms;
    }
    CheckRound(before, outcomes);
    return outcomes;
  }

  // The hosts the nodes run on; "" for this machine alone.
  std::vector<std::string> HostsOrThisOne() const {
    return options_.Hosts.empty() ? std::vector<std::string>{""} : options_.Hosts;
  }

  void RunOne(const CampaignPlayer& p, const std::string& host, const std::string& what) {
    const std::string before = Bytes(w_.TarnDir + HostPlayerFileName);
    Outcome o;
    static_cast<HostResult&>(o) = RunVisitAsHost(w_.TarnDir, CampaignVisit(p.Record, p.Does, host));
    o.RecordNumber = p.Record;
    o.Does = p.Does;
    ++report_.Visits;
    if (o.ExitCode != 0 || !o.StepFailed.empty()) Fault(what + " did not run to its end");
    CheckRound(before, {o});
  }

  void Fault(const std::string& what) { report_.Faults.push_back(what); }

  void StartNewDay() {
    StartSampleDay(w_);
    visitsStarted_.clear();
    visitsFinished_.clear();
  }

  void CheckRound(const std::string& before, const std::vector<Outcome>& outcomes) {
    const std::string after = Bytes(w_.TarnDir + HostPlayerFileName);
    if (after.size() != original_.size()) {
      Fault("PLAYER.DAT is " + std::to_string(after.size()) + " bytes long");
      return;
    }
    std::set<uint8_t> visited;
    for (const Outcome& o : outcomes) {
      const uint8_t k = o.RecordNumber;
      const Errand does = o.Does;
      visited.insert(k);
      const std::string was = before.substr(k * HostPlayerSize, HostPlayerSize);
      const std::string now = after.substr(k * HostPlayerSize, HostPlayerSize);
      const std::string who = "record " + std::to_string(k);
      if (o.TimedOut) Fault(who + ": the visit hung");
      ++visitsStarted_[k];
      if (o.Killed) {
        if (!KilledStates(was, does).contains(now)) Fault(who + ": a killed visit left it torn");
        // Its coin reaches the jackpot only after the player has paid it.
        if (does == Errand::Feeds && DecodeHostPlayer(now).GoldInHand != DecodeHostPlayer(was).GoldInHand)
          mostCoins_ += Coin;
        continue;
      }
      if (does == Errand::Feeds) {
        leastCoins_ += Coin;
        mostCoins_ += Coin;
      }
      ++visitsFinished_[k];
      if (o.ExitCode != 0 || !o.StepFailed.empty())
        Fault(who + ": a visit nobody killed ended with " + std::to_string(o.ExitCode) +
              (o.StepFailed.empty() ? "" : " waiting for \"" + o.StepFailed + "\""));
      if (o.InfoAfter.size() != 14) Fault(who + ": its INFO file is not whole");
      if (now != EncodeHostPlayer(Finished(was, does))) Fault(who + ": not as the visit left it");
      if (does == Errand::Banks) {
        // What the screens said is what was stored.
        const HostPlayer p = DecodeHostPlayer(now);
        const std::string text = StripAnsi(o.Output);
        if (LastShown(text, "Gold in Bank") != p.GoldInBank || LastShown(text, "Gold in Hand") != p.GoldInHand)
          Fault(who + ": the bank's screen showed other amounts than were stored");
      }
    }
    for (uint8_t k = 0; k * HostPlayerSize < after.size(); ++k) {
      if (visited.contains(k)) continue;
      if (after.substr(k * HostPlayerSize, HostPlayerSize) != before.substr(k * HostPlayerSize, HostPlayerSize))
        Fault("record " + std::to_string(k) + " changed, though nobody visited it");
    }
    CheckModuleFiles();
  }

  void CheckModuleFiles() {
    CheckConfig();
    if (EncodeDayStamp(LocalToday()) != EncodeDayStamp(day_)) return;  // midnight passed: a new day
    if (Bytes(w_.CasinoDir + TimeFileName) != EncodeDayStamp(day_)) Fault("TGCTIME.DAT is not today");
    CheckDayBook(PlayFileName, true);
    CheckDayBook(BackFileName, false);
  }

  // Every coin a survivor fed is in the jackpot, and none that was not
  // paid; the other lines are as they were.
  void CheckConfig() {
    std::vector<std::string> lines = ReadTextLines(SystemFileSystem(), w_.CasinoDir + ConfigFileName);
    if (lines.size() != config_.size()) {
      Fault("CASINO.DAT has " + std::to_string(lines.size()) + " lines");
      return;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i != JackpotLine && lines[i] != config_[i])
        Fault("CASINO.DAT line " + std::to_string(i + 1) + " changed");
    }
    int64_t growth = std::stoll(lines[JackpotLine]) - std::stoll(config_[JackpotLine]);
    if (growth < leastCoins_ || growth > mostCoins_)
      Fault("the jackpot grew by " + std::to_string(growth) + ", not between the " +
            std::to_string(leastCoins_) + " gold the finished visits fed and the " +
            std::to_string(mostCoins_) + " paid");
  }

  // Whole records of known players, each once; in the day book itself each
  // player's visits counted at least as often as they ran to the end and at
  // most as often as they started.
  void CheckDayBook(const std::string& file, bool counts) {
    const std::string bytes = Bytes(w_.CasinoDir + file);
    if (bytes.size() % CasinoPlayerSize != 0) Fault(file + " holds a part of a record");
    const std::vector<HostPlayer> sample = SamplePlayers();
    std::set<std::string> seen;
    for (size_t at = 0; at + CasinoPlayerSize <= bytes.size(); at += CasinoPlayerSize) {
      CasinoPlayer p = DecodeCasinoPlayer(bytes.substr(at, CasinoPlayerSize));
      uint8_t k = p.HostRecordNumber;
      if (k >= sample.size() || sample[k].RealName != p.RealName || sample[k].Name != p.PlayerName) {
        Fault(file + " holds a record of nobody: \"" + p.RealName + "\"");
        continue;
      }
      if (!seen.insert(p.RealName).second) Fault(file + " holds " + p.RealName + " twice");
      if (counts && (p.VisitsToday < visitsFinished_[k] || p.VisitsToday > visitsStarted_[k]))
        Fault(file + " counts " + std::to_string(p.VisitsToday) + " visits of " + p.RealName + " (" +
              std::to_string(visitsFinished_[k]) + " finished, " + std::to_string(visitsStarted_[k]) +
              " started)");
    }
  }

  // Counts what the nodes killed last left; true if a lock among it names
  // no owner.
  bool CountLeftovers() {
    bool ownerless = false;
    for (const std::string& dir : {w_.CasinoDir, w_.TarnDir}) {
      for (const std::string& name : Names(dir)) {
        if (name.starts_with(".")) {
          ++report_.LeftoverTemporaries;
          if (std::optional<TempName> temp = ParseTempName(name))
            report_.LeftByHosts.insert(temp->Writer.Host);
        }
        if (!IsLockName(name)) continue;
        ++report_.LeftoverLocks;
        if (std::optional<FileOwner> owner = DecodeLockOwner(Bytes(dir + name))) {
          report_.LeftByHosts.insert(owner->Host);
        } else {
          ++report_.OwnerlessLocks;
          ownerless = true;
        }
      }
    }
    return ownerless;
  }

  // After the cleaning visits: no temporary file and no lock file anywhere.
  void CheckNothingLeft() {
    for (const std::string& dir : {w_.CasinoDir, w_.TarnDir}) {
      for (const std::string& name : Names(dir)) {
        if (name.starts_with(".")) Fault("a temporary file is left: " + dir + name);
        if (IsLockName(name)) Fault("a lock is left: " + dir + name);
      }
    }
  }

  SampleWorld w_;
  CampaignOptions options_;
  std::mt19937 random_;
  std::string original_;
  std::vector<std::string> config_;
  // The jackpot's growth so far: at least the coins of the visits that
  // finished, at most those the players' records paid.
  int64_t leastCoins_ = 0, mostCoins_ = 0;
  DayStamp day_;
  std::map<uint8_t, int> visitsStarted_, visitsFinished_;
  int rounds_ = 0;
  CampaignReport report_;
};

}  // namespace

CampaignReport RunKillCampaign(const std::string& root, const std::string& program,
                               const CampaignOptions& options) {
  return Campaign(root, program, options).Run();
}
