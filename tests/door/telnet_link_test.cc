// A caller on a telnet socket (/H with /T), over a real socketpair.
#include <gtest/gtest.h>

#include "common/input.h"
#include "tests/door/door_harness.h"

namespace {

const std::string kIac = "\xFF";
const std::string kOpening = "\xFF\xFB\x01\xFF\xFB\x03";  // WILL ECHO, WILL SGA

struct TelnetDoor {
  TelnetDoor() {
    DoorStreams st;
    st.CallerIn = st.CallerOut = sock.kit();
    st.Telnet = true;
    door = OpenDoorStreams(st, TestSession(), clock, &waiter);
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(::write(sock.test(), bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  std::string Keys() {
    std::string keys;
    while (door->KeyWaiting()) keys += door->ReadKey();
    return keys;
  }
  FakeClock clock;
  ScriptedWaiter waiter{clock};
  SocketPair sock;
  std::unique_ptr<Door> door;
};

TEST(DoorTelnet, OpensWithEchoAndCharacterModeAndDoublesIacOut) {
  TelnetDoor t;
  t.door->Write("a\xFFz");
  t.door->Flush();
  EXPECT_EQ(t.sock.Drain(), kOpening + "a\xFF\xFFz");
}

TEST(DoorTelnet, NegotiationsNeverReachTheModule) {
  TelnetDoor t;
  t.Send("\xFF\xFD\x01");                          // DO ECHO
  t.Send("\xFF\xFB\x1F");                          // WILL NAWS
  t.Send(std::string("x\xFF\xFA\x1F\x00\x50\x00\x19\xFF\xF0y", 11));  // SB NAWS 80x25 SE between keys
  t.Send("\xFF\xFF");                              // a data byte 0xFF
  t.Send("\xFF\xF1z");                             // NOP
  EXPECT_EQ(t.Keys(), "xy\xFFz");
  // The refused option is answered, never echoed back as text.
  EXPECT_NE(t.sock.Drain().find("\xFF\xFE\x1F"), std::string::npos);  // DONT NAWS
}

// Subnegotiations of options never agreed stay the protocol's business: a
// compression marker does not start inflating the caller's keys, and a
// broken environment subnegotiation leaves no lone IAC behind as a key.
TEST(DoorTelnet, UnaskedSubnegotiationsLeaveTheKeysPlain) {
  {
    TelnetDoor t;
    t.Send("a\xFF\xFA\x56\xFF\xF0hello");  // SB COMPRESS2 SE
    EXPECT_EQ(t.Keys(), "ahello");
  }
  for (char option : {'\x24', '\x27'}) {  // ENVIRON, NEW-ENVIRON
    TelnetDoor t;
    t.Send(std::string("\xFF\xFA") + option + std::string("\0\xFF\x01\xFF" "A", 5));
    EXPECT_EQ(t.Keys().find('\xFF'), std::string::npos) << "option " << int(option);
  }
  // A subnegotiation broken off by another IAC SB: libtelnet starts the
  // second one there, and it is caught as well.
  {
    TelnetDoor t;
    t.Send("c\xFF\xFA\x25\xFF\xFA\x56\xFF\xF0ok");  // SB AUTHENTICATION, SB COMPRESS2 SE
    EXPECT_EQ(t.Keys(), "cok");
  }
  {
    TelnetDoor t;
    t.Send(std::string("\xFF\xFA\x25\xFF\xFA\x27\0\xFF\x01\xFF" "A", 10));  // ..., SB NEW-ENVIRON
    EXPECT_EQ(t.Keys().find('\xFF'), std::string::npos);
  }
  // The same marker split across packets is caught as well.
  TelnetDoor t;
  t.Send("b\xFF");
  t.Send("\xFA");
  t.Send("\x56\xFF\xF0ok");
  EXPECT_EQ(t.Keys(), "bok");
}

TEST(DoorTelnet, CrNulCrLfAndABareLfAreOneEnter) {
  TelnetDoor t;
  t.Send(std::string("1\r\0" "2\r\n3\n4\n\n5", 12));
  EXPECT_EQ(t.Keys(), "1\r2\r3\r4\r\r5");
  // Split between packets, it is still one Enter.
  t.Send("6\r");
  EXPECT_EQ(t.Keys(), "6\r");
  t.Send("\n7");
  EXPECT_EQ(t.Keys(), "7");
}

TEST(DoorTelnet, AClosedConnectionEndsTheVisitWithCode1) {
  TelnetDoor t;
  t.Send("k");
  t.sock.CloseTestEnd();
  EXPECT_EQ(t.door->ReadKey(), 'k');  // what came before the hang-up is still read
  EXPECT_EQ(EndCodeOf([&] { t.door->ReadKey(); }), 1);
}

}  // namespace
