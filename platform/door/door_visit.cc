/*
 * Draws the closing screen before the throw starts unwinding the stack.
 */
#include "platform/door/door_visit.h"

#include "platform/system/program_end.h"

void EndProgram(DoorVisit& visit, int exitCode) {
  visit.ShowClosingScreen();
  throw ProgramEnd{exitCode};
}
