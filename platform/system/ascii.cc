/*
 * Replaces control bytes in a copy, so the length stays.
 */
#include "platform/system/ascii.h"

std::string WithControlBytesBlanked(std::string_view text, char standIn) {
  std::string shown(text);
  for (char& ch : shown)
    if (IsControlByte(ch)) ch = standIn;
  return shown;
}
