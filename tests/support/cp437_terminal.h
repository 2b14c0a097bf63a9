#pragma once
// What a terminal that shows code page 437 makes of a caller's bytes, put
// as UTF-8 for libvterm: every byte becomes its PC glyph, the controls stay
// controls, and 0x7F is either drawn as the house (as DOS-era terminals do)
// or left as DEL, which libvterm ignores as many terminals and CP437
// converting BBS programs do.
#include <string>
#include <string_view>

enum class DelByte { DrawnAsHouse, Ignored };

std::string Cp437TerminalInput(std::string_view bytes, DelByte del);
const char* DelByteName(DelByte del);
