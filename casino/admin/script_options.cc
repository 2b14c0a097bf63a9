/*
 * Gathers a script's words into a map from option name to text in one pass, after which callers
 * pull each setting out by name with a fallback. Lengths, characters and ranges are checked only
 * at that pull, so a caller must fetch every value before it writes the first file. Each refusal
 * leaves by a throw.
 */
#include "casino/admin/script_options.h"

#include "casino/records/node_info.h"
#include "common/format.h"
#include "platform/door/door_options.h"
#include "platform/system/program_end.h"

namespace {

[[noreturn]] void Refuse(const std::string& line) { throw StartRefused{1, line}; }

const ScriptOption* Find(const std::vector<ScriptOption>& known, const std::string& name) {
  for (const ScriptOption& o : known)
    if (name == o.Name) return &o;
  return nullptr;
}

}  // namespace

ScriptOptions ParseScriptOptions(const std::string& command, const std::vector<std::string>& words,
                                 const std::vector<ScriptOption>& known) {
  ScriptOptions o;
  o.Command = command;
  std::vector<std::string> door;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (!word.starts_with("--")) {
      if (word.size() >= 2 && word[0] == '/' && (word[1] == 'P' || word[1] == 'p')) {
        door.push_back(word);
        continue;
      }
      Refuse(word + ": not an option of " + command + " (a value with blanks goes in quotes)");
    }
    size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const ScriptOption* option = Find(known, name);
    if (!option) Refuse(name + ": no such option of " + command + "; " + command + " --help lists them");
    if (!option->TakesValue) {
      if (equals != std::string::npos) Refuse(name + " takes no value");
      // Naming the key is enough: it stores empty text, which Has finds and which counts in
      // Given.size().
      o.Given[name];
      continue;
    }
    if (equals != std::string::npos) {
      // Split at the first equals sign only, so --bbs=A=B gives A=B. An option given twice keeps
      // its last value.
      o.Given[name] = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      // The next word is taken whatever it begins with, and stepping i keeps the loop from reading
      // it again as an option.
      o.Given[name] = words[++i];
    } else {
      Refuse(name + " needs a value");
    }
  }
  DoorOptions pause = ParseDoorOptions(door);
  if (!pause.Mistake.empty()) Refuse(pause.Mistake);
  return o;
}

std::string TextOption(const ScriptOptions& o, const std::string& name, size_t maxLength,
                       bool capitals, const std::string& fallback) {
  auto given = o.Given.find(name);
  if (given == o.Given.end()) return fallback;
  const std::string& value = given->second;
  if (value.size() > maxLength)
    Refuse(name + ": at most " + std::to_string(maxLength) + " characters, not " +
           std::to_string(value.size()));
  for (char ch : value) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    // Where char is signed, byte 129 would compare as -127 and be refused as a control character.
    if (byte < 32 || byte == 127)
      Refuse(name + ": a control character (code " + std::to_string(byte) + ") is no part of a name");
  }
  return capitals ? UpperCase(value) : value;
}

int NumberOption(const ScriptOptions& o, const std::string& name, int minimum, int maximum,
                 int fallback) {
  auto given = o.Given.find(name);
  if (given == o.Given.end()) return fallback;
  int32_t value = 0;
  if (!ParseWholeInteger(given->second, value) || value < minimum || value > maximum)
    Refuse(name + ": \"" + given->second + "\" is not a number from " + std::to_string(minimum) +
           " to " + std::to_string(maximum));
  return value;
}
