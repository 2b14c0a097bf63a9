#pragma once
// The record screen: one day-book record at fixed columns and rows, the
// keys under it, and the in-place update of a changed value.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/editor.h"

// Where a field stands on the screen and how much a change blanks.
struct FieldPlace {
  const char* Label;
  uint8_t LabelColumn;
  uint8_t ValueColumn;
  uint8_t Row;
  uint8_t BlankedWidth;  // 0: a change redraws the whole screen
};
// Fields 1 to 9.
const FieldPlace& PlaceOf(int field);

// The display text of field 1 to 9 of a record, and of the current one.
std::string FormatField(const CasinoPlayer& p, int field);
std::string FormatField(const Editor& e, int field);

// Moves the cursor and writes the text, without ending the line.
void ShowAt(Editor& e, uint8_t column, uint8_t row, std::string_view text);

// Clears the screen and draws the whole record screen.
void DrawRecordScreen(Editor& e);

// Writes the field's new value where the old one stood, blanking the old
// one first. oldText is the display text the field had.
void ShowFieldInPlace(Editor& e, int field, const std::string& oldText);

// Reads the current record and draws it; a day book that has become empty
// ends the program (EndOnEmptyDayBook).
void LoadAndDrawRecord(Editor& e);

// An empty day book: said in a few lines, a 3-second wait, the end with
// exit code 0.
[[noreturn]] void EndOnEmptyDayBook(Editor& e);
