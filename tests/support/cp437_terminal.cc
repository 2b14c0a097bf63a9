/*
 * Turns a caller's bytes into UTF-8 one at a time through the CP437 conversion, passing DEL
 * through unchanged when the modelled terminal ignores it.
 */
#include "tests/support/cp437_terminal.h"

#include "platform/terminal/cp437.h"

std::string Cp437TerminalInput(std::string_view bytes, DelByte del) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    if (c == '\x7F' && del == DelByte::Ignored) {
      out += c;
    } else {
      out += Cp437ToUtf8(std::string_view(&c, 1));
    }
  }
  return out;
}

const char* DelByteName(DelByte del) {
  return del == DelByte::DrawnAsHouse ? "0x7F drawn as the house" : "0x7F ignored";
}
