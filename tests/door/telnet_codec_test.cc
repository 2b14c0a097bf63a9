// Telnet as bytes in and bytes out, with no descriptor.
#include <gtest/gtest.h>

#include <string>

#include "platform/door/telnet_codec.h"

namespace {

const std::string kOpening = "\xFF\xFB\x01\xFF\xFB\x03";  // WILL ECHO, WILL SGA

TEST(TelnetCodec, OffersEchoAndCharacterModeAndDoublesIacOut) {
  TelnetCodec codec;
  EXPECT_EQ(codec.TakeOutgoing(), kOpening);
  EXPECT_EQ(codec.TakeOutgoing(), "") << "taken once";
  codec.Send("a\xFFz");
  EXPECT_EQ(codec.TakeOutgoing(), "a\xFF\xFFz");
}

// Keys are the stream's data bytes, however the packets cut it; the
// caller's requests are answered among the outgoing bytes.
TEST(TelnetCodec, KeysAreTheDataBytesInAnyCutOfTheStream) {
  const std::string stream =
      std::string("a\xFF\xFD\x01" "b\xFF\xFF" "c\r\n", 10) +     // DO ECHO, a data 0xFF, Enter
      std::string("\xFF\xFA\x18\x01\xFF\xF0" "d\r\0", 9) +      // TERMINAL-TYPE SEND, Enter
      std::string("\xFF\xFB\x1F" "e\n", 5);                      // WILL NAWS, a bare LF
  const std::string keys = std::string("ab\xFF" "c\rd\re\r");
  for (size_t cut : {size_t(1), size_t(2), size_t(3), size_t(7), stream.size()}) {
    SCOPED_TRACE("packets of " + std::to_string(cut));
    TelnetCodec codec;
    codec.TakeOutgoing();
    std::string got;
    for (size_t at = 0; at < stream.size(); at += cut) codec.Receive(stream.substr(at, cut), got);
    EXPECT_EQ(got, keys);
    // WILL ECHO is ours already; NAWS is refused.
    EXPECT_EQ(codec.TakeOutgoing(), "\xFF\xFE\x1F");
  }
}

// COMPRESS2 and the environment options are never agreed to, so their
// subnegotiations neither inflate the input nor leave a byte behind.
TEST(TelnetCodec, UnaskedSubnegotiationsLeaveTheKeysPlain) {
  for (char option : {'\x56', '\x24', '\x27'}) {  // COMPRESS2, ENVIRON, NEW-ENVIRON
    SCOPED_TRACE(static_cast<int>(option));
    TelnetCodec codec;
    std::string got;
    codec.Receive(std::string("x\xFF\xFA") + option + std::string("\x00\xFF\xF0y", 4), got);
    EXPECT_EQ(got, "xy");
  }
}

}  // namespace
