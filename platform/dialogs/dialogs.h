#pragma once
// The dialog toolkit of the sysop's commands and the editor.
//
// Contract: every dialog is framed, titled and centred on the 80 by 25
// screen of a Console, and returns only when it is closed; what lay under it
// is drawn again then, with the cursor, its visibility and the colours as
// they were. In a dialog's text "|" breaks a line and long lines wrap at
// blanks. Texts are code page 437 without colour codes.
//
// Keys:
//  - Prompts open with the field focused, showing the default selected:
//    the first character typed replaces it, Left, Right, Home and End move
//    in it instead, Delete and Backspace edit it (and clear a selection).
//    Beyond 30 characters the field scrolls in a 30-character window.
//    Enter is OK, Escape is Cancel; Tab moves from the field to the buttons
//    and on; on the buttons Left and Right move, Enter or Space presses,
//    and O or C press OK or Cancel. Alt-O and Alt-C press them anywhere.
//  - AskYesNo: Y or N in either case, Enter on the selected button (Yes at
//    the start), Escape gives No. AskOkCancel: O or C, Enter (OK at the
//    start), Escape gives Cancel. Tab, Left and Right move the selection.
//  - ShowMessage: Enter, Space, O or Escape close it.
//  - Every other key is ignored. Ctrl-C, a signal or the end of the keyboard
//    end the program (ProgramEnd{1}) from inside any dialog, which is not
//    drawn back; Ctrl-C and a signal clear the screen (console.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dialogs/console.h"

// The longest text a prompt takes.
inline constexpr int MaxPromptLength = 255;

// Enter or OK returns the edited text, Escape or Cancel the default.
// maxLength is kept within 1 to MaxPromptLength; with capitals and a
// maxLength of at most 30, typed letters become capitals.
std::string PromptString(Console& console, std::string_view label, std::string_view title,
                         std::string_view defaultText, int maxLength, bool capitals);

// OK returns the value typed, which the dialog takes only when it is a
// number within minimum to maximum; anything else is refused inside the
// dialog with a short message, and the field stays open. Escape or Cancel
// returns the default, whatever it is.
int32_t PromptNumber(Console& console, std::string_view label, std::string_view title,
                     int32_t defaultValue, int32_t minimum, int32_t maximum);

// One button, "   ~O~K   ".
void ShowMessage(Console& console, std::string_view title, std::string_view text);

// The button pressed; Escape is No, or Cancel.
enum class YesNo { Yes, No };
YesNo AskYesNo(Console& console, std::string_view title, std::string_view text);

enum class OkCancel { Ok, Cancel };
OkCancel AskOkCancel(Console& console, std::string_view title, std::string_view text);

// The editor's screen goes without the text cursor; RestoreCursor gives it
// back as it was at the start.
void HideCursor(Console& console);
void RestoreCursor(Console& console);
