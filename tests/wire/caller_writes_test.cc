// The wire tests' write counter (wire_harness.h): a line that keeps the
// kit's writes apart lets the caller's end count every one of them, made
// the way the kit makes them on that kind of line, and nothing typed the
// other way.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/door/door_link.h"
#include "tests/wire/wire_harness.h"

namespace {

TEST(CallerWrites, TheCallersEndCountsEveryWriteOfTheKitAndNoKey) {
  for (LineKind kind : {LineKind::Tcp, LineKind::Telnet, LineKind::Pty}) {
    SCOPED_TRACE(NameOf(kind));
    CallerLine line(kind, Writes::Kept);
    CallerReader reader(line.testIn);
    const WriteCall how = WriteCallFor(line.kitOut);
    EXPECT_EQ(how, kind == LineKind::Pty ? WriteCall::Write : WriteCall::Send);
    ASSERT_TRUE(WriteAll(line.kitOut, how, "ab"));
    EXPECT_EQ(reader.Pieces(), 1);
    ASSERT_EQ(::write(line.test, "k", 1), 1);  // a key, the other way
    char key = 0;
    ASSERT_EQ(::read(line.kit, &key, 1), 1);
    EXPECT_EQ(key, 'k');
    ASSERT_TRUE(WriteAll(line.kitOut, how, "c"));
    ASSERT_TRUE(WriteAll(line.kitOut, how, "de"));
    EXPECT_EQ(reader.Pieces(), 3);
    line.CloseKitEnd();
    EXPECT_EQ(reader.Finish(), "abcde");
  }
}

}  // namespace
