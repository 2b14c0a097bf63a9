/*
 * Shows the closing screen before the throw unwinds the program.
 */
#include "platform/door/door_io.h"

#include "platform/system/program_end.h"

void EndProgram(DoorIO& io, int exitCode) {
  io.ShowClosingScreen();
  throw ProgramEnd{exitCode};
}
