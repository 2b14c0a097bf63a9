// Output helpers: lines, centring, cursor, clearing, pauses and the MORE
// prompt, all through the door kit.
#include "common/output.h"

#include <string>

#include "common/input.h"
#include "common/markup.h"
#include "common/screen.h"
#include "platform/system/program_end.h"

void ShowText(Screen& s, std::string_view text) { RenderMarkup(s, text); }

void ShowLine(Screen& s, std::string_view text) {
  RenderMarkup(s, text);
  s.io->NewLine();
}

void ShowCentred(Screen& s, std::string_view text) {
  int visible = static_cast<int>(StripMarkup(s, text).size());
  int column = 40 - visible / 2;
  if (column < 1) column = 1;
  s.io->MoveCursor(column, s.io->CursorRow());
  ShowLine(s, text);
}

void NewLines(Screen& s, uint8_t n) {
  for (int i = 0; i < n; ++i) s.io->NewLine();
}

void MoveCursor(Screen& s, uint8_t column, uint8_t row) { s.io->MoveCursor(column, row); }

void ClearScreen(Screen& s) {
  s.io->SetBackground(Black);
  s.io->ClearScreen();
}

void EchoKey(Screen& s, char key) {
  ShowLine(s, std::string("  `$") + key);
  DelayMs(s, 1500);
}

void MorePrompt(Screen& s) {
  DoorIO& io = *s.io;
  FlushInput(s);
  int foreground = io.Foreground();
  int background = io.Background();
  int column = io.CursorColumn();
  int row = io.CursorRow();

  // The kit's caret markup "^\02  <^\0AMORE^\02>": attributes 02 and 0A are
  // Green and LightGreen on Black.
  io.SetBackground(Black);
  io.SetForeground(Green);
  io.Write("  <");
  io.SetForeground(LightGreen);
  io.Write("MORE");
  io.SetForeground(Green);
  io.Write(">");

  io.SetForeground(foreground);
  io.SetBackground(background);
  io.MoveCursor(column, row);
  io.RefreshStatusLine();
  ReadKey(s);
  FlushInput(s);

  io.Write(std::string(12, ' '));
  io.MoveCursor(column, row);
}

// A pause is a wait: what the screen holds goes out first. Once the caller
// has gone nobody sees the pause, so the round in play runs on to its end
// without it.
void DelayMs(Screen& s, uint16_t ms) {
  int64_t scaled = static_cast<int64_t>(ms) * s.PausePercent / 100;
  if (scaled <= 0) return;
  s.io->Flush();
  if (s.io->CallerGone()) return;
  s.clock->SleepMs(scaled);
}

void FatalError(Screen& s, std::string_view message) {
  s.io->SetForeground(White);
  s.io->SetBackground(Black);
  // Straight to the kit: the message names paths, whose tildes and
  // backticks are characters, not codes.
  s.io->Write(std::string("ERROR: ").append(message));
  s.io->NewLine();
  DelayMs(s, 2000);
  s.io->ShowClosingScreen();
  // The message goes with the end, so the one place the program ends logs it.
  throw ProgramEnd{0, std::string(message)};
}

// The kit puts the terminal itself back at exit; the screen only needs the
// colours a text-mode console starts with.
void RestoreVideoMode(Screen& s) {
  s.io->SetForeground(LightGray);
  s.io->SetBackground(Black);
}
