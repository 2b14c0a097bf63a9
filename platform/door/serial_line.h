#pragma once
// A caller on a serial line.
#include <cstdint>
#include <string>

// Opens a serial line for a caller: 8 data bits, no parity, 1 stop bit at
// the given rate (the current rate when it is 0 or not a standard one),
// modem control on so that carrier loss reads as a hang-up.
int OpenSerialLine(const std::string& device, int32_t rate);
