// A visit's disk: the names it resolves kept for the visit (KeptNames), so a
// file found in any letter case costs one directory scan a visit, and never
// a file hidden that a peer made or removed in the meantime.
#include "common/visit_disk.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "common/files.h"
#include "common/record_files.h"
#include "common/text_files.h"
#include "tests/common/disk_test_helpers.h"
#include "tests/support/disk_faults.h"
#include "tests/support/fakes.h"

namespace {

namespace fs = std::filesystem;

// The visit's disk over a file system that notes every call, on a
// directory of the test's; the test itself plays the peers, on the disk
// straight.
struct KeptDisk {
  TempDir dir;
  FaultyFileSystem noted{SystemFileSystem()};
  VisitDisk disk{noted};

  // The calls of a kind since the last Reset.
  int Calls(DiskCall call) const {
    std::string name = std::string(NameOf(call)) + " ";
    return static_cast<int>(std::count_if(
        noted.Calls().begin() + static_cast<long>(from), noted.Calls().end(),
        [&](const std::string& c) { return c.rfind(name, 0) == 0; }));
  }
  void Reset() { from = noted.Calls().size(); }
  size_t from = 0;
};

TEST(KeptNames, AFileInAnotherCaseCostsOneScanAVisit) {
  KeptDisk k;
  WriteBytes(k.dir.file("player.dat"), "lower");
  WriteBytes(k.dir.file("INFO.1"), "info");
  for (int use = 0; use < 3; ++use) {
    EXPECT_EQ(ResolveName(k.disk, k.dir.file("PLAYER.DAT")), k.dir.file("player.dat"));
    EXPECT_EQ(ResolveName(k.disk, k.dir.file("MARRAGE.DAT")), k.dir.file("MARRAGE.DAT"));
  }
  EXPECT_EQ(k.Calls(DiskCall::List), 1) << "one scan for every name of the directory";
  // Found in another case, it is looked at again at each use: as written
  // (a peer may have made it since), then as found.
  k.Reset();
  EXPECT_EQ(ResolveName(k.disk, k.dir.file("PLAYER.DAT")), k.dir.file("player.dat"));
  EXPECT_EQ(k.Calls(DiskCall::LinkStatus), 2);
  // Found as written, or nowhere, it is not looked at again.
  EXPECT_EQ(ResolveName(k.disk, k.dir.file("INFO.1")), k.dir.file("INFO.1"));
  k.Reset();
  EXPECT_EQ(ResolveName(k.disk, k.dir.file("INFO.1")), k.dir.file("INFO.1"));
  EXPECT_EQ(ResolveName(k.disk, k.dir.file("MARRAGE.DAT")), k.dir.file("MARRAGE.DAT"));
  EXPECT_EQ(k.noted.Calls().size(), k.from) << "no call at all";
  // The helpers ask the disk once for what they need.
  EXPECT_TRUE(FileExists(k.disk, k.dir.file("INFO.1")));
  EXPECT_EQ(FileSize(k.disk, k.dir.file("INFO.1")), 4u);
  EXPECT_FALSE(FileExists(k.disk, k.dir.file("MARRAGE.DAT")));
  EXPECT_EQ(k.Calls(DiskCall::LinkStatus), 3);
  EXPECT_EQ(k.Calls(DiskCall::Status), 0);
}

// Every file a peer makes has the name it is looked up by, in capitals; one
// a peer removes is found missing; a spelling in another case that has gone
// is looked for anew. Each case resolves a name once, lets a peer change
// the directory, and looks again through the same visit's disk.
TEST(KeptNames, NeverHideAFileAPeerMadeOrRemoved) {
  struct Case {
    const char* what;
    const char* before;  // the file there at first ("": none)
    const char* peerRemoves;
    const char* peerMakes;
    const char* found;   // what the name resolves to then
    bool exists;
  } cases[] = {
      {"a new day's book", "", "", "TGCPLAY.DAT", "TGCPLAY.DAT", true},
      {"made in capitals over the old spelling", "tgcplay.dat", "tgcplay.dat", "TGCPLAY.DAT",
       "TGCPLAY.DAT", true},
      {"made in capitals beside the old spelling", "tgcplay.dat", "", "TGCPLAY.DAT",
       "TGCPLAY.DAT", true},
      {"the old spelling gone", "tgcplay.dat", "tgcplay.dat", "", "TGCPLAY.DAT", false},
      {"the old spelling gone, another there", "tgcplay.dat", "tgcplay.dat", "Tgcplay.dat",
       "Tgcplay.dat", true},
      {"removed", "TGCPLAY.DAT", "TGCPLAY.DAT", "", "TGCPLAY.DAT", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeptDisk k;
    const std::string name = k.dir.file("TGCPLAY.DAT");
    if (*c.before) WriteBytes(k.dir.file(c.before), "old");
    ResolveName(k.disk, name);
    if (*c.peerRemoves) fs::remove(k.dir.file(c.peerRemoves));
    if (*c.peerMakes) WriteBytes(k.dir.file(c.peerMakes), "new");
    EXPECT_EQ(ResolveName(k.disk, name), k.dir.file(c.found));
    EXPECT_EQ(FileExists(k.disk, name), c.exists);
    if (c.exists) {
      EXPECT_EQ(ReadWholeFile(k.disk, name), "new");
    }
  }
}

// A spelling this visit erases or renames away is forgotten: the next write
// makes the file in capitals, as without a visit's disk.
TEST(KeptNames, AFileThisVisitRemovesIsForgotten) {
  KeptDisk k;
  WriteBytes(k.dir.file("tgcplay.dat"), "old");
  WriteBytes(k.dir.file("casino.dat"), "old");
  const std::string name = k.dir.file("TGCPLAY.DAT");
  EXPECT_EQ(ResolveName(k.disk, name), k.dir.file("tgcplay.dat"));
  EXPECT_EQ(TryDeleteFile(k.disk, name), Deletion::Erased);
  WriteRecord(k.disk, name, 0, "record");
  EXPECT_EQ(Entries(k.dir), (std::set<std::string>{"TGCPLAY.DAT", "casino.dat"}));

  const std::string config = k.dir.file("CASINO.DAT");
  EXPECT_EQ(ResolveName(k.disk, config), k.dir.file("casino.dat"));
  ASSERT_EQ(k.disk.Rename(k.dir.file("casino.dat"), k.dir.file("casino.bak")), 0);
  EXPECT_EQ(ResolveName(k.disk, config), config);
  EXPECT_FALSE(FileExists(k.disk, config));
}

// What the visit's disk does not keep: every other call goes on as it is,
// and a listing asked of it is the directory as it is now.
TEST(VisitDisk, PassesEveryCallOnAndListsAfresh) {
  KeptDisk k;
  WriteBytes(k.dir.file("A"), "a");
  std::vector<std::string> names;
  ASSERT_EQ(k.disk.List(k.dir.str(), names), 0);
  EXPECT_EQ(names, std::vector<std::string>{"A"});
  WriteBytes(k.dir.file("B"), "b");
  ASSERT_EQ(k.disk.List(k.dir.str(), names), 0);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(k.Calls(DiskCall::List), 2);
  // A fault of the file system under it is the visit's fault too.
  k.noted.FailOnce(DiskCall::Open, "B", EIO);
  OpenFile file;
  EXPECT_EQ(k.disk.Open(k.dir.file("B"), OpenMode::Read, file), EIO);
  EXPECT_EQ(k.disk.Kept()->Listing.size(), 1u);
}

}  // namespace
