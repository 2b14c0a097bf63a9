// Peak resident memory of the kit through a small visit-like session:
// screens of coloured text to a caller and the local console, keys read
// back, a status line refreshed. Goal: under 8 MiB.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/input.h"
#include "common/output.h"
#include "platform/door/door.h"
#include "platform/door/door_kit.h"

int main() {
  int keys[2];
  if (pipe(keys) != 0) return 2;
  FILE* caller = std::tmpfile();
  FILE* local = std::tmpfile();
  if (!caller || !local) return 2;

  DoorStreams st;
  st.CallerIn = keys[0];
  st.CallerOut = fileno(caller);
  st.LocalOut = fileno(local);
  DoorSession session;
  session.ProgramName = "TARN Gambling Casino v2.30";
  session.CallerName = "Busy Caller";
  session.Port = 1;
  session.MinutesAtEntry = 60;
  auto door = OpenDoorStreams(st, session, SystemClock());

  const int screens = 200;
  long keysRead = 0;
  for (int s = 0; s < screens; ++s) {
    door->ClearScreen();
    for (int row = 1; row <= 22; ++row) {
      door->SetForeground(row % 16);
      door->SetBackground(row % 8);
      door->Write("\xBA Blackjack, slots and roulette \xBA \xDB\xB2\xB1\xB0 " + std::to_string(s * 100 + row));
      door->NewLine();
    }
    door->RefreshStatusLine();
    if (write(keys[1], "1\x1b[A\r", 5) != 5) return 2;
    while (door->KeyWaiting()) {
      door->ReadKey();
      ++keysRead;
    }
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  std::printf("visit-like session: %d screens, %ld keys read\n", screens, keysRead);
  std::printf("peak resident memory: %.2f MiB (goal < 8 MiB)\n", u.ru_maxrss / 1024.0);
  return 0;
}
