// The options of the sysop's commands from a script, on their own: the
// forms of an option and its value, and what each value is held to.
#include "casino/admin/script_options.h"

#include <gtest/gtest.h>

#include "platform/system/program_end.h"

namespace {

// The flag in each pair says whether the option takes a value: --name requires one, --flag refuses
// one.
const std::vector<ScriptOption> kKnown = {{"--name", true}, {"--flag", false}};

// Gives the refusal's text, or an empty string if the words were accepted, so a comparison with an
// expected message fails in that case too.
std::string RefusalOf(const std::vector<std::string>& words) {
  try {
    ParseScriptOptions("INSTALL", words, kKnown);
  } catch (const StartRefused& r) {
    EXPECT_EQ(r.ExitCode, 1);
    return r.Line;
  }
  return "";
}

TEST(ScriptOptions, AValueFollowsItsOptionOrItsEqualsSign) {
  // /P0 is accepted among the options but does not appear in Given, and an option without a value
  // is stored with an empty one.
  ScriptOptions o = ParseScriptOptions("INSTALL", {"--name", "a b", "/P0", "--flag"}, kKnown);
  EXPECT_EQ(o.Given, (std::map<std::string, std::string>{{"--name", "a b"}, {"--flag", ""}}));
  // The word is split at its first equals sign, so "--name=x=y" yields "x=y", which replaces the
  // earlier "--flag".
  o = ParseScriptOptions("INSTALL", {"--name=--flag", "--name=x=y"}, kKnown);
  EXPECT_EQ(o.Given, (std::map<std::string, std::string>{{"--name", "x=y"}})) << "the last counts";
  o = ParseScriptOptions("INSTALL", {"--name", "--flag"}, kKnown);
  EXPECT_EQ(o.Given, (std::map<std::string, std::string>{{"--name", "--flag"}}))
      << "the word after an option is its value";
  EXPECT_EQ(RefusalOf({"--name"}), "--name needs a value");
  EXPECT_EQ(RefusalOf({"--flag=1"}), "--flag takes no value");
  EXPECT_EQ(RefusalOf({"-name", "x"}), "-name: not an option of INSTALL (a value with blanks goes in quotes)");
  EXPECT_EQ(RefusalOf({"/P-1"}), "/P-1: the pause percentage must be a number of 0 or more, like /P50");
}

TEST(ScriptOptions, ValuesAreHeldToWhatTheirPromptsTake) {
  // The blank after \x81 also ends the hex escape; a letter from a to f there would be read as
  // part of it.
  ScriptOptions o = ParseScriptOptions(
      "CONFIG", {"--name", "Sam\x81 sysop", "--flag"}, {{"--name", true}, {"--flag", false}});
  EXPECT_EQ(TextOption(o, "--name", 20, true, "x"), "SAM\x81 SYSOP") << "a to z only";
  EXPECT_EQ(TextOption(o, "--name", 20, false, "x"), "Sam\x81 sysop");
  EXPECT_EQ(TextOption(o, "--other", 20, true, "kept"), "kept");
  // The value is 10 bytes long, so a limit of 9 refuses it instead of cutting it.
  EXPECT_THROW(TextOption(o, "--name", 9, false, ""), StartRefused);
  o.Given["--name"] = "DEL\x7f";
  EXPECT_THROW(TextOption(o, "--name", 20, false, ""), StartRefused);
  // Both ends of 1 to 20 are allowed, as are a plus sign and a leading zero. 4294967301 is 2^32 +
  // 5, which would pass as 5 if it wrapped to 32 bits.
  for (const auto& [text, ok] : {std::pair<std::string, bool>{"1", true}, {"+20", true},
                                 {"020", true}, {"21", false}, {"0", false}, {"1.5", false},
                                 {" 5", false}, {"4294967301", false}}) {
    o.Given["--name"] = text;
    if (ok) {
      EXPECT_GE(NumberOption(o, "--name", 1, 20, 7), 1) << text;
    } else {
      EXPECT_THROW(NumberOption(o, "--name", 1, 20, 7), StartRefused) << text;
    }
  }
  // An option that was not given yields the fallback, here 7.
  EXPECT_EQ(NumberOption(o, "--absent", 1, 20, 7), 7);
}

}  // namespace
