#pragma once
// The options a script gives INSTALL or CONFIG in place of the dialogs'
// answers: "--name VALUE", "--name=VALUE", or a flag "--name". Each value
// is held to what its dialog would take, so a script can write nothing a
// sysop at the console could not.
#include <map>
#include <string>
#include <vector>

struct ScriptOption {
  const char* Name;  // with its "--"
  bool TakesValue;
};

struct ScriptOptions {
  std::string Command;                       // INSTALL or CONFIG, for the lines
  std::map<std::string, std::string> Given;  // by name; a flag's value is empty
  bool Has(const std::string& name) const { return Given.count(name) != 0; }
};

// The words after the command word: the options known, and the door's /P
// (taken, as at the console, and of no use here). An unknown option, a
// missing value, a stray word or a mistaken /P is a StartRefused: one line
// naming it, exit code 1.
ScriptOptions ParseScriptOptions(const std::string& command, const std::vector<std::string>& words,
                                 const std::vector<ScriptOption>& known);

// The value of a text option as its prompt would take it: at most
// maxLength characters, no control character, letters made capitals where
// the prompt makes them so; fallback when the option is not given. A value
// the prompt could not take is a StartRefused naming the option.
std::string TextOption(const ScriptOptions& o, const std::string& name, size_t maxLength,
                       bool capitals, const std::string& fallback);
// A whole number within minimum to maximum, as its number prompt takes it.
int NumberOption(const ScriptOptions& o, const std::string& name, int minimum, int maximum,
                 int fallback);
