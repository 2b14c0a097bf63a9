// What a caller on a real line receives for a whole scripted visit, against
// the bytes recorded from the build before output was grouped into whole
// screens: grouping changes when bytes leave, never which bytes.
#include <gtest/gtest.h>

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
