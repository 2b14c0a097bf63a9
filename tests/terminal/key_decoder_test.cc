// The key decoder on its own: bytes in, key events out.
#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(KeyDecoder, NamesTheKeysDialogsNeed) {
  struct Case {
    const char* bytes;
    KeyKind kind;
    int number;
  } cases[] = {
      {"\x1b[A", KeyKind::Cursor, KeyUp},     {"\x1bOD", KeyKind::Cursor, KeyLeft},
      {"\x1b[H", KeyKind::Cursor, KeyHome},   {"\x1b[4~", KeyKind::Cursor, KeyEnd},
      {"\x1b[3~", KeyKind::Cursor, KeyDelete}, {"\x1b[6~", KeyKind::Cursor, KeyPageDown},
      {"\x1b[11~", KeyKind::Function, 1},     {"\x1b[[E", KeyKind::Function, 5},
      {"\x1b[21~", KeyKind::Function, 10},    {"\x1b[24~", KeyKind::Function, 12},
      {"\x1b[?1;2c", KeyKind::Other, 0},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    std::vector<KeyEvent> out;
    d.Feed(c.bytes, out);
    ASSERT_EQ(out.size(), 1u) << c.bytes + 1;
    EXPECT_EQ(out[0].Kind, c.kind) << c.bytes + 1;
    EXPECT_EQ(out[0].Number, c.number) << c.bytes + 1;
    EXPECT_FALSE(d.Pending());
  }
  KeyDecoder d;
  std::vector<KeyEvent> out;
  d.Feed("\x1bx\x1b", out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].Kind, KeyKind::Alt);
  EXPECT_EQ(out[0].Ch, 'x');
  EXPECT_TRUE(d.Pending());
  d.Timeout(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].Kind, KeyKind::Escape);
  // A sequence cut by a control key gives the control key back.
  out.clear();
  d.Feed("\x1b[1\r", out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].Kind, KeyKind::Char);
  EXPECT_EQ(out[1].Ch, '\r');
}


// The caller controls a sequence's numbers: one far too long is no key.
TEST(KeyDecoder, ASequenceWithAnEndlessNumberIsSwallowed) {
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  decoder.Feed(std::string("\x1b[99999999999999~x"), keys);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_NE(keys[0].Kind, KeyKind::Char);
  EXPECT_EQ(keys[1].Kind, KeyKind::Char);
  EXPECT_EQ(keys[1].Ch, 'x');
}

// A character typed on a UTF-8 terminal is never a control key, even where
// code page 437 draws a glyph for the control byte (U+2190 is ESC's).
TEST(KeyDecoder, NoUtf8CharacterTypesAControlKey) {
  for (const char* typed : {"\xE2\x86\x90", "\xC0\x9B", "\xE2\x8C\x82", "\xC0\x80", "\xE2\x98\xBA"}) {
    KeyDecoder decoder(true);
    std::vector<KeyEvent> keys;
    decoder.Feed(typed, keys);
    for (const KeyEvent& k : keys) {
      EXPECT_FALSE(k.Kind == KeyKind::Char &&
                   (static_cast<unsigned char>(k.Ch) < 32 || k.Ch == 127))
          << typed;
    }
  }
}

}  // namespace
