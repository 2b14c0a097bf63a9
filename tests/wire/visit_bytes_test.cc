// What a caller on a real line receives for a whole scripted visit, against
// the bytes recorded from the build before output was grouped into whole
// screens: grouping changes when bytes leave, never which bytes.
#include <gtest/gtest.h>

#include <netinet/tcp.h>

#include <fstream>

#include "tests/wire/wire_harness.h"

namespace {

std::string Fixture(const std::string& name) {
  return ReadBytes(std::string(TGC_SOURCE_DIR) + "/tests/wire/fixtures/" + name);
}

// Leaves what arrived beside the build for a look when it differs.
void KeepActual(const std::string& name, const std::string& bytes) {
  std::ofstream(std::string(TGC_BINARY_DIR) + "/" + name + ".actual", std::ios::binary) << bytes;
}

TEST(VisitBytes, EveryLineReceivesTheRecordedBytes) {
  for (LineKind kind : {LineKind::Tcp, LineKind::Telnet, LineKind::Pty}) {
    SCOPED_TRACE(NameOf(kind));
    VisitWorld world;
    WireVisit v(kind);
    EXPECT_EQ(v.Run(world), 0);
    EXPECT_EQ(v.waiter.KeysLeft(), 0u);
    std::string name = kind == LineKind::Telnet ? "visit_telnet.bin" : "visit_raw.bin";
    KeepActual(std::string(NameOf(kind)) + "_" + name, v.received);
    std::string expected = Fixture(name);
    EXPECT_TRUE(v.received == expected)
        << v.received.size() << " bytes received, " << expected.size() << " recorded";
  }
}

}  // namespace

namespace {

// The calls on the caller's line between one wait (a key, a pause) and the
// next: what one piece of the visit's screens costs. The line keeps each
// write apart, so the caller's end counts them.
std::vector<long> WritesPerWait(WireVisit& v, VisitWorld& world) {
  std::vector<long> marks;
  auto mark = [&] { marks.push_back(v.reader.Pieces()); };
  v.waiter.OnWait = mark;
  v.watched.OnSleep = [&](int64_t) { mark(); };
  v.Run(world);
  std::vector<long> pieces;
  for (size_t i = 1; i < marks.size(); ++i) pieces.push_back(marks[i] - marks[i - 1]);
  return pieces;
}

TEST(VisitBytes, EachScreenLeavesInAFewWrites) {
  for (LineKind kind : {LineKind::Tcp, LineKind::Telnet, LineKind::Pty}) {
    SCOPED_TRACE(NameOf(kind));
    VisitWorld world;
    WireVisit v(kind, ScriptedVisitKeys, Writes::Kept);
    std::vector<long> pieces = WritesPerWait(v, world);
    long most = 0, total = 0;
    for (long n : pieces) {
      most = std::max(most, n);
      total += n;
    }
    // The screen a wait leaves behind goes out whole: one call, two for the
    // odd screen over the kit's buffer. (The kit picks send() or write()
    // once for the line, so it never tries a socket call on a terminal
    // first: CallerWrites checks that choice.)
    EXPECT_LE(most, 2);
    EXPECT_LE(total, static_cast<long>(pieces.size()) + 2);
  }
}

}  // namespace

namespace {

// Whole screens leave at once on TCP: the kit turns Nagle's algorithm off
// on the caller's socket, and leaves it on when output goes a piece at a
// time (the benchmarks' comparison).
TEST(VisitBytes, ATcpCallerSocketSendsEachScreenAtOnce) {
  for (bool coalesce : {true, false}) {
    SCOPED_TRACE(coalesce ? "whole screens" : "a piece at a time");
    CallerLine line(LineKind::Tcp);
    FakeClock clock;
    DoorStreams st;
    st.CallerIn = st.CallerOut = line.kit;
    st.Coalesce = coalesce;
    auto door = OpenDoorStreams(st, DoorSession{}, clock);
    int noDelay = -1;
    socklen_t len = sizeof noDelay;
    ASSERT_EQ(getsockopt(line.kit, IPPROTO_TCP, TCP_NODELAY, &noDelay, &len), 0);
    EXPECT_EQ(noDelay != 0, coalesce);
  }
}

}  // namespace
