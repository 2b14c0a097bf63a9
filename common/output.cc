// Output helpers: lines, centring, cursor, clearing, pauses and the MORE
// prompt, all through the door.
#include "common/output.h"

#include <string>

#include "common/input.h"
#include "common/markup.h"
#include "common/screen.h"
#include "platform/system/program_end.h"
#include "platform/system/ascii.h"

void ShowText(Screen& s, std::string_view text) { RenderMarkup(s, text); }

void ShowLine(Screen& s, std::string_view text) {
  RenderMarkup(s, text);
  s.out->NewLine();
}

void ShowCentred(Screen& s, std::string_view text) {
  int visible = static_cast<int>(StripMarkup(s, text).size());
  int column = 40 - visible / 2;
  if (column < 1) column = 1;
  s.out->MoveCursor(column, s.out->CursorRow());
  ShowLine(s, text);
}

void NewLines(Screen& s, uint8_t n) {
  for (int i = 0; i < n; ++i) s.out->NewLine();
}

void MoveCursor(Screen& s, uint8_t column, uint8_t row) { s.out->MoveCursor(column, row); }

void ClearScreen(Screen& s) {
  s.out->SetBackground(Black);
  s.out->ClearScreen();
}

void EchoKey(Screen& s, char key) {
  ShowLine(s, std::string("  `$") + key);
  DelayMs(s, 1500);
}

void MorePrompt(Screen& s) {
  DoorOutput& out = *s.out;
  FlushInput(s);
  int foreground = out.Foreground();
  int background = out.Background();
  int column = out.CursorColumn();
  int row = out.CursorRow();

  // The kit's caret markup "^\02  <^\0AMORE^\02>": attributes 02 and 0A are
  // Green and LightGreen on Black.
  out.SetBackground(Black);
  out.SetForeground(Green);
  out.Write("  <");
  out.SetForeground(LightGreen);
  out.Write("MORE");
  out.SetForeground(Green);
  out.Write(">");

  out.SetForeground(foreground);
  out.SetBackground(background);
  out.MoveCursor(column, row);
  if (s.visit) s.visit->RefreshStatusLine();
  ReadKey(s);
  FlushInput(s);

  out.Write(std::string(12, ' '));
  out.MoveCursor(column, row);
}

// A pause is a wait: what the screen holds goes out first. Once the caller
// has gone nobody sees the pause, so the round in play runs on to its end
// without it.
void DelayMs(Screen& s, uint16_t ms) {
  int64_t scaled = static_cast<int64_t>(ms) * s.PausePercent / 100;
  if (scaled <= 0) return;
  s.out->Flush();
  if (s.visit && s.visit->CallerGone()) return;
  s.clock->SleepMs(scaled);
}

void FatalError(Screen& s, std::string_view message, int exitCode) {
  s.out->SetForeground(White);
  s.out->SetBackground(Black);
  // Straight to the kit: the message names paths, whose tildes and
  // backticks are characters, not codes; it may quote a damaged file, whose
  // control bytes are blanked.
  s.out->Write(WithControlBytesBlanked(std::string("ERROR: ").append(message)));
  s.out->NewLine();
  DelayMs(s, 2000);
  if (s.visit) s.visit->ShowClosingScreen();
  // The message goes with the end, so the one place the program ends logs it.
  throw ProgramEnd{exitCode, std::string(message)};
}

// The kit puts the terminal itself back at exit; the screen only needs the
// colours a text-mode console starts with.
void RestoreVideoMode(Screen& s) {
  s.out->SetForeground(LightGray);
  s.out->SetBackground(Black);
}
