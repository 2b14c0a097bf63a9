// The machine's file system, the one the programs run on: each call does
// one thing on the disk and answers with the system's error number.
#include "common/file_system.h"
#include "common/owners.h"
#include "tests/support/fakes.h"
#include "tests/support/planted_link.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The one shared file system of the machine, so these tests act on real files inside their
// temporary directories.
FileSystem& disk = SystemFileSystem();

// Reads up to the end by explicit offsets and leaves the file's own position unused. An 11-byte
// file takes 7 bytes at offset 0, 4 at offset 7, and then 0 at offset 11, which ends it.
std::string ReadAll(OpenFile& file, int64_t offset = 0) {
  std::string bytes;
  char block[7];  // small, so the reads go on at the offsets given
  for (;;) {
    // Reset before each read, so a failed read that leaves it untouched ends the loop and does not
    // repeat the last block.
    size_t got = 0;
    EXPECT_EQ(disk.Read(file, block, sizeof block, offset, got), 0);
    if (got == 0) return bytes;
    bytes.append(block, got);
    offset += static_cast<int64_t>(got);
  }
}

TEST(SystemFileSystem, EachModeOpensAsItsNameSays) {
  TempDir dir;
  WriteBytes(dir.file("OLD.DAT"), "0123456789");
  OpenFile file;
  // Creating a new file: never one that is there.
  EXPECT_EQ(disk.Open(dir.file("OLD.DAT"), OpenMode::CreateNew, file), EEXIST);
  EXPECT_EQ(disk.Open(dir.file("NEW.DAT"), OpenMode::CreateNew, file), 0);
  EXPECT_EQ(file.Path, dir.file("NEW.DAT"));
  EXPECT_EQ(WriteWhole(disk, file, "new"), 0);
  EXPECT_EQ(disk.Close(file), 0);
  EXPECT_EQ(ReadBytes(dir.file("NEW.DAT")), "new");
  // In place: at the offsets given, nothing cut off; created when missing.
  ASSERT_EQ(disk.Open(dir.file("OLD.DAT"), OpenMode::WriteInPlace, file), 0);
  // Two bytes at offset 4 replace the 4 and the 5 and leave the rest: "0123456789" becomes
  // "0123ab6789".
  EXPECT_EQ(WriteWhole(disk, file, "ab", 4), 0);
  EXPECT_EQ(disk.Close(file), 0);
  EXPECT_EQ(ReadBytes(dir.file("OLD.DAT")), "0123ab6789");
  ASSERT_EQ(disk.Open(dir.file("MADE.DAT"), OpenMode::WriteInPlace, file), 0);
  EXPECT_EQ(disk.Close(file), 0);
  EXPECT_TRUE(fs::exists(dir.file("MADE.DAT")));
  // Appending: at the end, and what is there can be read.
  ASSERT_EQ(disk.Open(dir.file("OLD.DAT"), OpenMode::Append, file), 0);
  EXPECT_EQ(WriteWhole(disk, file, "!"), 0);
  // The last three of eleven bytes: offset 8 is the digit 8, followed by the 9 and the "!" just
  // appended.
  EXPECT_EQ(ReadAll(file, 8), "89!");
  file.Fd.Reset();
  EXPECT_EQ(ReadBytes(dir.file("OLD.DAT")), "0123ab6789!");
  // Reading, at the file's position or at an offset.
  ASSERT_EQ(disk.Open(dir.file("OLD.DAT"), OpenMode::Read, file), 0);
  EXPECT_EQ(ReadAll(file), "0123ab6789!");
  char first[4];
  size_t got = 0;
  // An offset of -1 means the file's own position. It is still at the start although ReadAll went
  // through the whole file, because reads at given offsets do not move it.
  EXPECT_EQ(disk.Read(file, first, sizeof first, -1, got), 0);
  EXPECT_EQ(std::string(first, got), "0123");
  // A check for writing creates nothing.
  EXPECT_EQ(disk.Open(dir.file("NONE.DAT"), OpenMode::WriteCheck, file), ENOENT);
  EXPECT_FALSE(fs::exists(dir.file("NONE.DAT")));
  EXPECT_EQ(disk.Open(dir.file("NONE.DAT"), OpenMode::Read, file), ENOENT);
  EXPECT_EQ(disk.Open(dir.file("OLD.DAT"), OpenMode::Directory, file), ENOTDIR);
  EXPECT_EQ(disk.Open(dir.str(), OpenMode::Directory, file), 0);
  // A directory can be synced like a file, which is how a new or renamed name in it is made to
  // last through a crash.
  EXPECT_EQ(disk.Sync(file), 0);
}

TEST(SystemFileSystem, AFifoIsLookedAtWithoutWaitingForAWriter) {
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("PLAYER.DAT").c_str(), 0600), 0);
  OpenFile file;
  // An ordinary open for reading would wait here until somebody opened the FIFO for writing, and
  // the test would hang.
  ASSERT_EQ(disk.Open(dir.file("PLAYER.DAT"), OpenMode::Look, file), 0);
  FileStatus st;
  EXPECT_EQ(disk.OpenStatus(file, st), 0);
  EXPECT_EQ(st.Type, FileType::Other);
  // Closed before the next open, as a handle still reading the FIFO could count as its reader, and
  // the open for writing would then succeed.
  file.Fd.Reset();
  EXPECT_EQ(disk.Open(dir.file("PLAYER.DAT"), OpenMode::WriteCheck, file), ENXIO)
      << "no reader: a check for writing does not wait for one";
}

TEST(SystemFileSystem, StatusFollowsALinkAndLinkStatusDoesNot) {
  TempDir dir;
  WriteBytes(dir.file("REAL.DAT"), "12345");
  // Set outright, since the permissions a new file gets depend on the umask of whoever runs the
  // tests.
  chmod(dir.file("REAL.DAT").c_str(), 0640);
  fs::create_symlink(dir.file("REAL.DAT"), dir.file("LINK.DAT"));
  FileStatus real, followed, link;
  ASSERT_EQ(disk.Status(dir.file("REAL.DAT"), real), 0);
  ASSERT_EQ(disk.Status(dir.file("LINK.DAT"), followed), 0);
  ASSERT_EQ(disk.LinkStatus(dir.file("LINK.DAT"), link), 0);
  EXPECT_EQ(real.Type, FileType::Regular);
  EXPECT_EQ(real.Size, 5u);
  EXPECT_EQ(real.Permissions, 0640u);
  EXPECT_EQ(followed.Inode, real.Inode);
  EXPECT_EQ(followed.Device, real.Device);
  EXPECT_EQ(link.Type, FileType::Other);
  // The link is an entry of its own with its own inode, while following it led to the very inode
  // of REAL.DAT.
  EXPECT_NE(link.Inode, real.Inode);
  FileStatus directory;
  ASSERT_EQ(disk.Status(dir.str(), directory), 0);
  EXPECT_EQ(directory.Type, FileType::Directory);
  EXPECT_EQ(disk.Status(dir.file("NONE.DAT"), directory), ENOENT);
  EXPECT_EQ(disk.LinkStatus(dir.file("NONE.DAT"), directory), ENOENT);
}

TEST(SystemFileSystem, NamesAreListedRenamedLinkedAndRemoved) {
  TempDir dir;
  WriteBytes(dir.file("A.DAT"), "a");
  WriteBytes(dir.file("B.DAT"), "b");
  std::vector<std::string> names;
  ASSERT_EQ(disk.List(dir.str(), names), 0);
  // A directory lists its names in no particular order.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.DAT", "B.DAT"}));
  EXPECT_EQ(disk.List(dir.file("NODIR"), names), ENOENT);

  EXPECT_EQ(disk.Link(dir.file("A.DAT"), dir.file("B.DAT")), EEXIST) << "never over a name";
  EXPECT_EQ(disk.Link(dir.file("A.DAT"), dir.file("C.DAT")), 0);
  EXPECT_EQ(ReadBytes(dir.file("C.DAT")), "a");
  // A.DAT now holds what B.DAT held, and the name B.DAT is gone, which is why renaming it again
  // below finds nothing.
  EXPECT_EQ(disk.Rename(dir.file("B.DAT"), dir.file("A.DAT")), 0) << "a rename replaces";
  EXPECT_EQ(ReadBytes(dir.file("A.DAT")), "b");
  EXPECT_EQ(disk.Rename(dir.file("B.DAT"), dir.file("D.DAT")), ENOENT);
  EXPECT_EQ(disk.Remove(dir.file("C.DAT")), 0);
  EXPECT_EQ(disk.Remove(dir.file("C.DAT")), ENOENT);
  EXPECT_EQ(disk.CheckWriteAccess(dir.str()), 0);
  EXPECT_EQ(disk.CheckWriteAccess(dir.file("NODIR")), ENOENT);
}

// A file written where it lies is never reached through a link planted at
// its name: a symbolic link (pointing at a file or at nothing) is ELOOP, a
// second name of the file EMLINK, and the other file is neither written
// nor made. Reading follows links; a new file never opens over one; the
// directories on the way may be links.
TEST(SystemFileSystem, FilesWrittenWhereTheyLieRefuseAPlantedLink) {
  TempDir dir, elsewhere;
  // The order matters: the checks further down pick links[0] as the symbolic link, links[1] as the
  // dangling one and links[2] as the second name.
  const PlantedLink links[] = {
      PlantLink(dir.file("LINK.DAT"), elsewhere.str(), Plant::SymbolicLink),
      PlantLink(dir.file("DANGLING.DAT"), elsewhere.str(), Plant::DanglingLink),
      PlantLink(dir.file("SECOND.DAT"), elsewhere.str(), Plant::HardLink),
  };
  // Points from the other directory back to this one, so PLAIN.DAT can be opened through a linked
  // directory. Only the last part of a path is held to the rule against links.
  fs::create_directory_symlink(dir.path(), elsewhere.file("dirlink"));
  WriteBytes(dir.file("PLAIN.DAT"), "plain");
  for (OpenMode mode : {OpenMode::WriteCheck, OpenMode::WriteInPlace, OpenMode::Append}) {
    for (const PlantedLink& link : links) {
      OpenFile file;
      EXPECT_EQ(disk.Open(link.Path, mode, file), link.Kind == Plant::HardLink ? EMLINK : ELOOP)
          << NameOf(link.Kind) << " mode " << int(mode);
      // A refused open must leave no descriptor behind that a caller could write through by
      // mistake.
      EXPECT_FALSE(file.Fd.Valid());
    }
    OpenFile plain, through;
    ASSERT_EQ(disk.Open(dir.file("PLAIN.DAT"), mode, plain), 0) << int(mode);
    // No offset is given, so the first two modes write at the start, "plain" becoming "!lain" and
    // staying so, and Append adds the last "!".
    EXPECT_EQ(WriteWhole(disk, plain, "!"), 0);
    EXPECT_EQ(disk.Open(elsewhere.file("dirlink/PLAIN.DAT"), mode, through), 0) << int(mode);
  }
  for (const PlantedLink& link : links) EXPECT_TRUE(VictimUntouched(link)) << NameOf(link.Kind);
  EXPECT_EQ(ReadBytes(dir.file("PLAIN.DAT")), "!lain!") << "written at 0, at 0, then at the end";
  OpenFile file;
  EXPECT_EQ(disk.Open(links[0].Path, OpenMode::Read, file), 0);
  EXPECT_EQ(disk.Open(links[2].Path, OpenMode::Look, file), 0);
  // The name is taken even though the link leads nowhere, so the open fails and no file is made at
  // the place it points to.
  EXPECT_EQ(disk.Open(links[1].Path, OpenMode::CreateNew, file), EEXIST);
  EXPECT_TRUE(VictimUntouched(links[1]));

  FileStatus st;
  ASSERT_EQ(disk.LinkStatus(links[0].Path, st), 0);
  EXPECT_TRUE(st.SymbolicLink);
  ASSERT_EQ(disk.LinkStatus(links[2].Path, st), 0);
  EXPECT_FALSE(st.SymbolicLink);
  // The count belongs to the file and not to the name: the planted name and the victim's own make
  // two.
  EXPECT_EQ(st.Links, 2u);
  ASSERT_EQ(disk.Status(links[0].Path, st), 0);
  EXPECT_FALSE(st.SymbolicLink) << "Status follows the link";
  EXPECT_EQ(st.Links, 1u);
}

TEST(SystemFileSystem, ATemporaryFileIsMadeBesideItsTargetUnderAFreshName) {
  TempDir dir;
  OpenFile first, second;
  ASSERT_EQ(CreateTempBeside(disk, dir.file("CASINO.DAT"), first), 0);
  ASSERT_EQ(CreateTempBeside(disk, dir.file("CASINO.DAT"), second), 0);
  // Two copies made for the same target at the same time must not share a temporary file.
  EXPECT_NE(first.Path, second.Path);
  for (const OpenFile* temp : {&first, &second}) {
    // rfind with position 0 tests whether the path starts with the directory. The temporary file
    // must lie there because a rename or a hard link cannot cross to another file system.
    EXPECT_EQ(temp->Path.rfind(dir.str(), 0), 0u) << temp->Path;
    std::optional<TempName> name = ParseTempName(temp->Path.substr(dir.str().size()));
    ASSERT_TRUE(name) << temp->Path;
    EXPECT_EQ(name->Leaf, "CASINO.DAT");
  }
  // The missing directory is reported and not created.
  EXPECT_EQ(CreateTempBeside(disk, dir.file("NODIR/CASINO.DAT"), first), ENOENT);
}

}  // namespace
