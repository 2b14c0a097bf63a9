// Keys from either side: what reaches the module, what is swallowed, and
// how a hang-up ends the visit.
#include <pty.h>
#include <signal.h>
#include <termios.h>

#include <gtest/gtest.h>

#include "common/input.h"
#include "platform/door/serial_line.h"
#include "tests/door/door_harness.h"

namespace {

// A pseudo-terminal stands in for the line: the test holds the master end as the caller, and
// OpenSerialLine opens the slave by its name.
TEST(DoorSerial, OpensTheLine8N1AtThePortRateAndReadsCarrierLossAsHangUp) {
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  int line = OpenSerialLine(name, 2400);
  termios t{};
  ASSERT_EQ(tcgetattr(line, &t), 0);
  EXPECT_EQ(cfgetospeed(&t), speed_t{B2400});
  EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t{CS8});
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
  // Without ICANON off, the "ok" written below would wait for a line end and never reach the kit.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);

  FakeClock clock;
  ScriptedWaiter waiter{clock};
  DoorStreams st;
  st.CallerIn = st.CallerOut = line;
  auto door = OpenDoorStreams(st, TestSession(), clock, &waiter);
  ASSERT_EQ(::write(master, "ok", 2), 2);
  EXPECT_EQ(KeysOf(*door, 2), "ok");
  door->Write("hi\r\n");
  door->Flush();
  char buf[16];
  // Four bytes show that the line feed goes out unchanged; a terminal that expands it would
  // deliver five.
  EXPECT_EQ(::read(master, buf, sizeof buf), 4);
  ::close(master);
  // With the master closed, the wait for a key meets the hang-up and ends the visit.
  EXPECT_EQ(EndCodeOf([&] { door->ReadKey(); }), 1);
  // The door goes first, while the descriptor it was given is still open.
  door.reset();
  ::close(line);
  ::close(slave);
}

TEST(DoorSerial, ANameThatIsNoSerialLineIsRefusedWithItsName) {
  try {
    OpenSerialLine("/nonexistent/ttyS9", 9600);
    FAIL() << "opened";
  } catch (const DoorError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/ttyS9"), std::string::npos);
  }
}

}  // namespace
