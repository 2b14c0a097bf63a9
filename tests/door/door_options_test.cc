/*
 * Feeds argument lists straight to ParseDoorOptions and checks the DoorOptions that comes back, so
 * no socket, terminal or visit is opened. A table of argument lists, each with its own checking
 * function, covers the values; two further tests cover Mistake, the text kept for a wrong option.
 * Values and Mistake are separate results: a wrong number still yields a usable value, whether or
 * not a message goes with it. The help text is held to the same options and to the same top for
 * pauses.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/door/door_options.h"

namespace {

// The check is a plain function pointer, so the lambdas in the table can capture nothing and see
// the parsed options only through their parameter.
struct OptionCase {
  std::vector<std::string> args;
  void (*check)(const DoorOptions&);
  const char* what;
};

TEST(DoorOptions, ReadsEveryOptionInEitherCaseWithSlashOrHyphen) {
  const OptionCase cases[] = {
      {{"/N1", "/GC:\\TARN\\"}, [](const DoorOptions& o) {
         // A value follows its letter with no blank between. /G sets two fields at once: the
         // directory, kept with its colon and last backslash, and InGameModule.
         EXPECT_EQ(o.Node, 1);
         EXPECT_TRUE(o.InGameModule);
         EXPECT_EQ(o.HostDirectory, "C:\\TARN\\");
       }, "TARN's command line"},
      {{"-n12", "-g/srv/tarn"}, [](const DoorOptions& o) {
         EXPECT_EQ(o.Node, 12);
         EXPECT_EQ(o.HostDirectory, "/srv/tarn");
       }, "hyphens, lower case"},
      {{"/l"}, [](const DoorOptions& o) { EXPECT_TRUE(o.Local); }, "local"},
      {{"/Z45", "/s100", "/Ctgc.cfg", "/B2", "/m"}, [](const DoorOptions& o) {
         EXPECT_EQ(o.MinutesLeft, 45);
         EXPECT_EQ(o.SecurityLevel, 100);
         EXPECT_EQ(o.ConfigFile, "tgc.cfg");
         EXPECT_EQ(o.DebugLevel, 2);
         EXPECT_TRUE(o.Maintenance);
       }, "the rest of the kit's options"},
      {{"/H5", "-t"}, [](const DoorOptions& o) {
         // The handle stays text because it may be a socket number or, as in the next case, a
         // device path whose own slashes belong to the value.
         EXPECT_EQ(o.Handle, "5");
         EXPECT_TRUE(o.Telnet);
       }, "socket with telnet"},
      {{"/h/dev/ttyS0"}, [](const DoorOptions& o) { EXPECT_EQ(o.Handle, "/dev/ttyS0"); },
       "serial device"},
      {{"/P0"}, [](const DoorOptions& o) { EXPECT_EQ(o.PausePercent, 0); }, "no pauses"},
      {{"-p250"}, [](const DoorOptions& o) { EXPECT_EQ(o.PausePercent, 250); }, "slower pauses"},
      {{}, [](const DoorOptions& o) {
         EXPECT_EQ(o.PausePercent, 100);
         // -1 means that no node was given, which keeps it apart from the 0 that /Nabc yields
         // below.
         EXPECT_EQ(o.Node, -1);
         EXPECT_FALSE(o.InGameModule || o.Local || o.Telnet || o.Utf8 || o.ShowHelp);
       }, "defaults"},
      {{"/?"}, [](const DoorOptions& o) { EXPECT_TRUE(o.ShowHelp); }, "option list"},
      {{"--help"}, [](const DoorOptions& o) { EXPECT_TRUE(o.ShowHelp && o.Mistake.empty()); }, "the Linux spelling"},
      {{"-u"}, [](const DoorOptions& o) { EXPECT_TRUE(o.Utf8); }, "UTF-8 caller"},
      {{"INSTALL", "/Q", "/", "x"}, [](const DoorOptions& o) {
         // Such words are kept whole, in the order given and with their slash; a lone "/" is one
         // of them.
         EXPECT_EQ(o.Unknown, (std::vector<std::string>{"INSTALL", "/Q", "/", "x"}));
       }, "words that are not options"},
      {{"/Nabc", "/Z"}, [](const DoorOptions& o) {
         EXPECT_EQ(o.Node, 0);
         EXPECT_EQ(o.MinutesLeft, 0);
       }, "numbers that are not numbers read as 0"},
      {{"/N99999999999", "/P-99999999999"}, [](const DoorOptions& o) {
         EXPECT_EQ(o.Node, INT_MAX);
         EXPECT_EQ(o.PausePercent, 0);  // no pause is shorter than none
       }, "numbers too large stop at the limits"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.check(ParseDoorOptions(c.args));
  }
}

TEST(DoorOptions, HelpListsEveryOption) {
  std::string help = DoorOptionsHelp();
  // The two blanks put in front of each option keep a match inside a path or a word from passing
  // as its entry.
  for (const char* opt : {"/N", "/G", "/L", "/Z", "/S", "/C", "/H", "/T", "/B", "/M", "/P", "/U", "/?"}) {
    EXPECT_NE(help.find(std::string("  ") + opt), std::string::npos) << opt;
  }
}

}  // namespace

namespace {

// TARN's own line and the options around it are no mistake; the lenient
// values above stand, and the first wrong option is kept to be told.
TEST(DoorOptions, OnlyAWrongNodePauseOrAMissingNodeIsAMistake) {
  // Unreadable numbers after /Z, /S and /B pass without a message, and so does an empty command
  // line.
  const std::vector<std::string> fine[] = {
      {"/N1", "/G/home/bbs/tarn"}, {"-n12", "-g/srv/tarn", "/P0", "/U"}, {"/L", "/p250"},
      {"/N7"}, {}, {"/Zabc", "/Sx", "/B"},
  };
  for (const auto& args : fine) EXPECT_EQ(ParseDoorOptions(args).Mistake, "") << args.size();
  // Both arguments are wrong; the message of /P5x stands because it comes first, and /Nq does not
  // replace it.
  EXPECT_EQ(ParseDoorOptions({"/P5x", "/Nq"}).Mistake,
            "/P5x: the pause percentage must be a number of 0 or more, like /P50");
}

// A pause percentage has a stated top: above it every pause would be
// practically endless, so it is refused with the same kind of line.
TEST(DoorOptions, APausePercentageAboveTheMostIsAMistake) {
  // 1000 itself is allowed and 1001 is cut to 1000 with a message. A number too large for an int
  // is still told as too large, not as unreadable, and leading zeros do not count towards size.
  // The message repeats the argument as typed, hyphen and lower case included.
  const struct {
    const char* arg;
    int percent;
    const char* mistake;
  } cases[] = {
      {"/P1000", 1000, ""},
      {"/P999", 999, ""},
      {"/P1001", 1000, "/P1001: the pause percentage must be 1000 or less, like /P50"},
      {"-p99999999999999", 1000, "-p99999999999999: the pause percentage must be 1000 or less, like /P50"},
      {"/P00000000000000000000000050", 50, ""},
  };
  for (const auto& k : cases) {
    DoorOptions o = ParseDoorOptions({k.arg});
    EXPECT_EQ(o.PausePercent, k.percent) << k.arg;
    EXPECT_EQ(o.Mistake, k.mistake) << k.arg;
  }
  EXPECT_NE(DoorOptionsHelp().find("0 to 1000"), std::string::npos);
}

}  // namespace
