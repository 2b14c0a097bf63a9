/*
 * Checks with two tables that a directory gets one trailing separator and that a file's directory
 * is cut out with its separator kept.
 */
#include "common/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An empty path stays empty: a slash would turn the current directory into the root.
TEST(Paths, AddBackslashTerminatesADirectoryOnce) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},           {"/tarn", "/tarn/"}, {"/tarn/", "/tarn/"},
      {"C:\\TARN\\", "C:\\TARN\\"}, {"C:", "C:"}, {"tarn", "tarn/"},
  };
  for (const Case& c : cases) EXPECT_EQ(AddBackslash(c.in), c.out) << "in=" << c.in;
}

TEST(Paths, DirectoryOfKeepsTheTrailingSeparator) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/bbs/tarn/PLAYER.DAT", "/bbs/tarn/"},
      {"/bbs/tarn/", "/bbs/tarn/"},
      {"/PLAYER.DAT", "/"},
      {"PLAYER.DAT", ""},
      {"sub/PLAYER.DAT", "sub/"},
  };
  // A bare name gives "", so directory plus leaf is the path again.
  for (const Case& c : cases) EXPECT_EQ(DirectoryOf(c.in), c.out) << "in=" << c.in;
}

}  // namespace
