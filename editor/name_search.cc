#include "editor/name_search.h"

#include "common/files.h"
#include "common/format.h"
#include "common/markup.h"
#include "editor/editor_config.h"
#include "editor/record_access.h"
#include "editor/record_screen.h"
#include "platform/dialogs/dialogs.h"

// The caller upper-cases searchText; only the stored names are upper-cased here. Colour codes are
// stripped first because they can split a name: BOB finds a real name stored as `$Bo`%b.
bool SearchMatches(const Editor& e, const CasinoPlayer& p, const std::string& searchText) {
  if (searchText.empty()) return false;
  return UpperCase(p.PlayerName).find(searchText) != std::string::npos ||
         UpperCase(StripMarkup(e.screen, p.RealName)).find(searchText) != std::string::npos;
}

void SearchByName(Editor& e) {
  if (!FileExists(*e.disk, DatabasePath(e))) return;
  std::string answer = PromptString(*e.console, " Enter full or partial name: ", " Player Search ",
                                    "", 50, false);
  std::string searchText = UpperCase(answer);
  // Record by record, each read under the lock: records a visit appends
  // meanwhile are searched too.
  for (uint32_t i = 0; LoadSearchRecord(e, i); ++i) {
    const CasinoPlayer& p = e.SearchRecord;
    if (!SearchMatches(e, p, searchText)) continue;
    if (AskYesNo(*e.console, "",
                 "Are you looking for:|" + p.PlayerName + " known as " +
                     StripMarkup(e.screen, p.RealName) + "?") == YesNo::Yes) {
      e.CurrentRecordNumber = i;
      LoadAndDrawRecord(e);
      return;
    }
  }
  ShowMessage(*e.console, " Search Error! ", "No match found for " + answer + "!");
}
