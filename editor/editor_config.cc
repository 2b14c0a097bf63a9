#include "editor/editor_config.h"

#include <vector>

#include "common/files.h"
#include "common/module_files.h"
#include "common/paths.h"
#include "common/text_files.h"
#include "platform/dialogs/dialogs.h"

std::string EditorConfigPath(const Editor& e) { return e.ProgramDirectory + EditorConfigName; }

void LoadEditorConfig(Editor& e) {
  const std::string config = EditorConfigPath(e);
  if (!FileExists(*e.disk, config)) {
    // As long as the paths INSTALL takes: 60 was a DOS limit.
    std::string answer = PromptString(*e.console, "Enter dir. path to T.G. Casino IGM",
                                      " Installation ", "", MaxPromptLength, false);
    // Stored absolute: the sysop types a path from where he stands, and the
    // editor reads it from any directory later. Empty stays empty: the
    // program directory itself.
    WriteTextLinesAtomically(*e.disk, config, {AbsoluteDirectory(answer)});
  }
  std::vector<std::string> lines = ReadTextLines(*e.disk, config);
  e.DataDirectory = AddBackslash(lines.empty() ? std::string() : lines.front());
}

std::string DatabasePath(const Editor& e) {
  const std::string& dir = e.DataDirectory;
  if (!dir.empty() && dir.front() == '/') return dir + PlayFileName;
  return e.ProgramDirectory + dir + PlayFileName;
}
