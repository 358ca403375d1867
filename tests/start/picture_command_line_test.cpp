// spray-picture's command line, run as a process: each option as --opt=VALUE and --opt VALUE,
// --help and --version on stdout, and one line with the usage on stderr (exit 2) for a wrong one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "png_picture.h"

namespace {

// Returns the file's bytes unchanged, so pictures can be compared exactly. A file that cannot be
// opened reads as "", so an exit status has to be checked before two files are compared.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each call of Tool replaces out_ and err_, so a test checks them before it runs the tool again.
class PictureCommandLineTest : public png_picture::TemporaryFolderTest {
 protected:
  // The tool with these arguments (`@` in one stands for the test's folder); its exit status.
  int Tool(std::vector<std::string> arguments) {
    // The cd makes relative names such as walk.png, and the out and err redirections, land in the
    // test's folder; with && the tool does not run if the cd fails.
    std::string command = std::string("cd '") + folder_ + "' && '" + SPRAY_PICTURE + "'";
    // The quotes keep an argument one word for the shell, even with an escape byte or bracket in
    // it; an argument must not hold a single quote itself.
    for (const std::string& a : arguments) command += " '" + a + "'";
    command += " >out 2>err";
    const int status = std::system(command.c_str());
    out_ = ReadFile(folder_ + "/out");
    err_ = ReadFile(folder_ + "/err");
    // std::system returns a wait status, not an exit code. An abnormal end becomes -1, which no
    // test here expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // Without a newline, find gives npos and substr returns the whole text.
  std::string FirstErrLine() const { return err_.substr(0, err_.find('\n')); }

  std::string out_, err_;
};

TEST_F(PictureCommandLineTest, HelpAndVersionAnswerOnStdout) {
  for (const char* help : {"--help", "-h"}) {
    EXPECT_EQ(Tool({help}), 0) << help;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(out_.rfind("Usage: spray-picture ", 0), 0u) << out_;
    EXPECT_EQ(err_, "");
  }
  EXPECT_EQ(Tool({"--version"}), 0);
  EXPECT_EQ(out_, std::string("spray-picture ") + SPRAY_VERSION + "\n");
}

TEST_F(PictureCommandLineTest, EachOptionTakesItsValueEitherWay) {
  // This run paints walk.png, which both replays below read, so a failure here ends the test.
  ASSERT_EQ(Tool({"walk.png"}), 0) << err_;
  // The same replay and time-lapse asked for with '=' and with the value as the next word.
  ASSERT_EQ(
      Tool({"--replay=walk.png", "--out=a.png", "--timelapse=a.gif", "--seconds=1", "--fps=2"}), 0)
      << err_;
  ASSERT_EQ(Tool({"--replay", "walk.png", "--out", "b.png", "--timelapse", "b.gif", "--seconds",
                  "1", "--fps", "2"}),
            0)
      << err_;
  const std::string walk = ReadFile(folder_ + "/walk.png");
  EXPECT_EQ(ReadFile(folder_ + "/a.png"), walk);
  EXPECT_EQ(ReadFile(folder_ + "/b.png"), walk);
  // There is no earlier GIF to compare with, so the two spellings are checked against each other.
  EXPECT_EQ(ReadFile(folder_ + "/b.gif"), ReadFile(folder_ + "/a.gif"));
}

TEST_F(PictureCommandLineTest, RefusesAWrongCommandLineWithOneLineAndTheUsage) {
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  // A missing value (--replay as the last word) and an empty one (--replay=) have different
  // messages. The numbers lie just outside their ranges: 0 below 1, and 51 above 50.
  const Case cases[] = {
      {{}, "spray-picture: no OUT.png"},
      {{"a.png", "b.png"}, "spray-picture: one OUT.png only"},
      {{"--bogus"}, "spray-picture: unknown option '--bogus'"},
      {{"--bogus=1"}, "spray-picture: unknown option '--bogus'"},
      {{"-x"}, "spray-picture: unknown option '-x'"},
      {{"--replay"}, "spray-picture: option '--replay' needs a value"},
      {{"--replay="}, "spray-picture: --replay needs a value"},
      {{"--help=1"}, "spray-picture: option '--help' takes no value"},
      {{"--out=a.png"}, "spray-picture: no --replay=PICTURE.png"},
      {{"--replay=p.png"}, "spray-picture: --replay needs --out or --timelapse"},
      {{"--replay", "p.png", "--out", "a.png", "extra"},
       "spray-picture: unexpected argument 'extra'"},
      {{"--replay=p.png", "--out=a.png", "--fps=2"},
       "spray-picture: --seconds and --fps are for --timelapse"},
      {{"--replay=p.png", "--timelapse=a.gif", "--seconds", "0"},
       "spray-picture: --seconds needs a whole number from 1 to 3600"},
      {{"--replay=p.png", "--timelapse=a.gif", "--fps=51"},
       "spray-picture: --fps needs a whole number from 1 to 50"},
      {{"--\x1b[2J"}, "spray-picture: unknown option '--\\e[2J'"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += " " + a;
    EXPECT_EQ(Tool(c.arguments), 2) << shown;
    EXPECT_EQ(FirstErrLine(), c.line) << shown;
    // The leading newline requires the usage to begin a line of its own after the message.
    EXPECT_NE(err_.find("\nUsage: spray-picture "), std::string::npos) << shown;
    EXPECT_EQ(out_, "") << shown;
  }
}

}  // namespace
