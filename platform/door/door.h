#pragma once
// An open door: one object that serves all three pieces of the seam, its
// output (door_output.h), its keys (door_keys.h) and its session
// (door_visit.h). A program hands each helper the piece it needs; only the
// program's entry holds the door itself, and closing it (its end) sends
// what is gathered and gives the terminal back.
#include <stdexcept>

#include "platform/door/door_keys.h"
#include "platform/door/door_output.h"
#include "platform/door/door_session.h"
#include "platform/door/door_visit.h"

class Door : public DoorOutput, public DoorKeys, public DoorVisit {};

// A transport that cannot be opened: the text names it.
struct DoorError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
