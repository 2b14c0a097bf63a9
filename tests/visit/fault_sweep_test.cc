// No failure ends with exit code 0: one visit's disk calls that write,
// sync, close a written file, rename, link, remove or change permissions
// are failed one at a time, each in a run of its own, and every run ends
// with the error's number, one line naming the file, and that line in
// TGCASINO.LOG.
#include <gtest/gtest.h>

#include "tests/support/disk_faults.h"
#include "tests/visit/visit_world.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

// The bank, two coins at the slot machine, back to TARN: every kind of file
// the visit writes is met.
const std::string Keys = "\r\r\r6D10\r\rQ\r3IIQQ";

int RunVisit(VisitRun& run, VisitWorld& world) {
  run.t.random.unit = {0.25, 0.25};
  run.door.EndWhenKeysRunOut = true;
  return run.Visit(world, Gareth, Keys);
}

// The world the swept visit meets: the day's first visit, which starts the
// day book; or a later day's, which finds yesterday's book and starts anew.
void Prepare(VisitWorld& world, bool newDay) {
  if (!newDay) return;
  VisitRun yesterday;
  yesterday.Visit(world, Ysolde, LeaveAtOnce, 2);
  world.PutDayStamp(2008, 9, 2);
}

TEST(FaultSweep, EveryFailedWriteOfAVisitEndsNonZeroSaidAndLogged) {
 for (bool newDay : {false, true}) {
  SCOPED_TRACE(newDay ? "a new day" : "the day's first visit");
  std::vector<std::string> clean;
  {
    VisitWorld world;
    Prepare(world, newDay);
    VisitRun run;
    ASSERT_EQ(RunVisit(run, world), 0) << run.Out();
    clean = run.t.disk.Calls();
  }
  if (newDay) {
    bool erased = false;
    for (const std::string& words : clean)
      erased = erased || (words.starts_with("Remove ") && words.ends_with("/TGCPLAY.DAT"));
    EXPECT_TRUE(erased) << "the new day did not start the book afresh";
  }
  const DiskCall swept[] = {DiskCall::Write,  DiskCall::Sync,   DiskCall::SyncData,
                            DiskCall::Close,  DiskCall::Rename, DiskCall::Link,
                            DiskCall::Remove, DiskCall::ChangePermissions};
  int runs = 0;
  for (DiskCall call : swept) {
    const std::string kind = std::string(NameOf(call)) + " ";
    int nth = 0;
    for (const std::string& words : clean) {
      if (!words.starts_with(kind)) continue;
      ++nth;
      ++runs;
      SCOPED_TRACE(words + " (call " + std::to_string(nth) + " of its kind)");
      VisitWorld world;
      Prepare(world, newDay);
      VisitRun run;
      run.t.disk.FailNth(call, nth, EIO);
      CaptureStderr();
      int code = RunVisit(run, world);
      std::string err = GetCapturedStderr();
      ASSERT_EQ(run.t.disk.Failures().size(), 1u) << "the visit took another road";
      EXPECT_EQ(code, EIO) << err;
      const size_t end = err.find('\n');
      const std::string line = err.substr(0, end);
      EXPECT_TRUE(line.starts_with("TGCASINO: cannot ") && line.ends_with(": Input/output error"))
          << err;
      std::vector<std::string> log = world.LogTexts();
      EXPECT_FALSE(log.empty());
      if (!log.empty() && line.size() > 10) {
        EXPECT_EQ(log.front(), line.substr(10));
      }
    }
  }
  EXPECT_GT(runs, 20) << "the sweep met too few calls to mean anything";
 }
}

}  // namespace
