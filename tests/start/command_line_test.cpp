// The spray program's command line: each command line is run as a process of its own with no
// display named, so an option that wrongly went on to start the toy shows as the "no display"
// refusal (exit 1) instead of its own answer; one that rightly starts it shows exactly that.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct SprayRun {
  int exitCode = -1;
  std::string out, err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program with these arguments, its output in files, its environment without a display.
SprayRun RunSpray(const std::vector<std::string>& arguments) {
  // Named for this process: the cases run as processes side by side, sharing the folder.
  const std::string stem = ::testing::TempDir() + "spray-" + std::to_string(getpid());
  const std::string outPath = stem + ".out", errPath = stem + ".err";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> words{SPRAY_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "WAYLAND_DISPLAY=", 16) != 0 &&
        std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0)
      envp.push_back(*e);
  envp.push_back(nullptr);
  SprayRun run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, SPRAY_PROGRAM, &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return run;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return run;
}

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

constexpr const char* kUsageStart = "Usage: spray ";
constexpr const char* kNoDisplay = "no display to open";

struct Case {
  std::vector<std::string> arguments;
  int exitCode;
  // What the output must hold: stdout starts with `out`; stderr's first line holds `errLine`,
  // and the usage follows it when `usageOnErr`.
  std::string out;
  std::string errLine;
  bool usageOnErr;
};

TEST(CommandLine, AnswersEachCommandLine) {
  const std::string version = std::string("spray ") + SPRAY_VERSION + "\n";
  const Case cases[] = {
      // Answers on stdout, exit 0, no display needed.
      {{"--help"}, 0, kUsageStart, "", false},
      {{"-h"}, 0, kUsageStart, "", false},
      {{"--window", "--help", "--bogus"}, 0, kUsageStart, "", false},  // in order: help first
      {{"--version"}, 0, version, "", false},
      {{"--vers"}, 0, version, "", false},  // an unambiguous prefix, as getopt_long takes it
      // Accepted: the toy starts, and without a display it is refused as a plain start is.
      {{}, 1, "", kNoDisplay, false},
      {{"--window"}, 1, "", kNoDisplay, false},
      {{"--fit"}, 1, "", kNoDisplay, false},
      {{"--scale=3"}, 1, "", kNoDisplay, false},
      {{"--scale", "2", "--window"}, 1, "", kNoDisplay, false},
      {{"--scale=2", "--scale=4"}, 1, "", kNoDisplay, false},
      {{"--"}, 1, "", kNoDisplay, false},
      // Wrong: one line and the usage on stderr, exit 2.
      {{"--bogus"}, 2, "", "spray: unknown option '--bogus'", true},
      {{"--bogus=1"}, 2, "", "spray: unknown option '--bogus'", true},
      {{"-x"}, 2, "", "spray: unknown option '-x'", true},
      {{"-hx"}, 0, kUsageStart, "", false},  // -h comes first
      {{"--version", "-x"}, 0, version, "", false},
      {{"--fit", "-x"}, 2, "", "spray: unknown option '-x'", true},
      {{"--scale"}, 2, "", "spray: option '--scale' needs a value", true},
      {{"--window=yes"}, 2, "", "spray: option '--window' takes no value", true},
      {{"--help=1"}, 2, "", "spray: option '--help' takes no value", true},
      {{"--scale=0"}, 2, "", "spray: --scale needs a whole number from 1 up, not '0'", true},
      {{"--scale=-2"}, 2, "", "spray: --scale needs a whole number from 1 up, not '-2'", true},
      {{"--scale=2x"}, 2, "", "spray: --scale needs a whole number from 1 up, not '2x'", true},
      {{"--scale=1.5"}, 2, "", "spray: --scale needs a whole number from 1 up, not '1.5'", true},
      {{"--scale= 2"}, 2, "", "spray: --scale needs a whole number from 1 up, not ' 2'", true},
      {{"--scale="}, 2, "", "spray: --scale needs a whole number from 1 up, not ''", true},
      {{"--scale=99999999999"},
       2,
       "",
       "spray: --scale '99999999999' is too large, the largest is 2147483647",
       true},
      {{"--scale=2147483648"},
       2,
       "",
       "spray: --scale '2147483648' is too large, the largest is 2147483647",
       true},
      {{"--scale=2147483647"}, 1, "", kNoDisplay, false},  // as far as fits, like any other
      {{"--scale=-99999999999"},
       2,
       "",
       "spray: --scale needs a whole number from 1 up, not '-99999999999'",
       true},
      // A word that is echoed has its controls shown as text, never sent to the terminal.
      {{"--\x1b]0;owned\x07"}, 2, "", "spray: unknown option '--\\e]0;owned\\x07'", true},
      {{"--scale=2\x1b[2J"},
       2,
       "",
       "spray: --scale needs a whole number from 1 up, not '2\\e[2J'",
       true},
      {{"a\nb\tc\rd\\e\x7f"}, 2, "", "spray: unexpected argument 'a\\nb\\tc\\rd\\\\e\\x7F'", true},
      {{"-\x01"}, 2, "", "spray: unknown option '-\\x01'", true},
      // UTF-8 letters stay; a C1 control (U+009B, a one-byte escape on some terminals) and bytes
      // that are no UTF-8 are written out.
      {{"gr\xc3\xbcn"}, 2, "", "spray: unexpected argument 'gr\xc3\xbcn'", true},
      {{"\xc2\x9b"
        "2J\x9b\xff\xc3"},
       2,
       "",
       "spray: unexpected argument '\\xC2\\x9B2J\\x9B\\xFF\\xC3'",
       true},
      {{"\xed\xa0\x80\xe2\x82\xac"},
       2,
       "",
       "spray: unexpected argument '\\xED\\xA0\\x80\xe2\x82\xac'",  // a surrogate; the euro
       true},
      {{"--scale=2", "--fit"}, 2, "", "spray: --scale and --fit exclude each other", true},
      {{"--monitor=2"}, 1, "", kNoDisplay, false},
      {{"--monitor=1", "--fit"}, 1, "", kNoDisplay, false},
      {{"--monitor=0"}, 2, "", "spray: --monitor needs a whole number from 1 up, not '0'", true},
      {{"--monitor=two"},
       2,
       "",
       "spray: --monitor needs a whole number from 1 up, not 'two'",
       true},
      {{"--monitor"}, 2, "", "spray: option '--monitor' needs a value", true},
      {{"picture.png"}, 2, "", "spray: unexpected argument 'picture.png'", true},
      {{"--window", "now"}, 2, "", "spray: unexpected argument 'now'", true},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.arguments) line += " " + a;
    SCOPED_TRACE("spray" + line);
    const SprayRun run = RunSpray(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.out.empty())
      EXPECT_EQ(run.out, "");
    else
      EXPECT_EQ(run.out.rfind(c.out, 0), 0u) << run.out;
    if (c.errLine.empty()) {
      EXPECT_EQ(run.err, "");
      continue;
    }
    const std::string first = run.err.substr(0, run.err.find('\n'));
    EXPECT_NE(first.find(c.errLine), std::string::npos) << run.err;
    if (c.usageOnErr)
      EXPECT_EQ(run.err.find(kUsageStart), first.size() + 1) << run.err;
    else
      EXPECT_EQ(Lines(run.err), 1) << run.err;
  }
}

TEST(CommandLine, HelpNamesEveryOption) {
  const SprayRun run = RunSpray({"--help"});
  for (const char* option : {"--window", "--scale=N", "--fit", "--monitor=N", "-h, --help",
                             "--version", "SDL_VIDEODRIVER=x11"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  const std::string err = RunSpray({"--bogus"}).err;
  // --help goes on with the monitors that --monitor=N counts (e2e_help_monitors).
  const std::string usage = err.substr(err.find('\n') + 1);
  EXPECT_EQ(run.out.substr(0, usage.size()), usage) << "the usage on stderr differs from --help's";
}

// A help or version that cannot be written is a failure, not a silent success.
TEST(CommandLine, AFailedAnswerIsNoSuccess) {
  for (const char* option : {"--help", "--version"}) {
    const std::string command = std::string(SPRAY_PROGRAM) + " " + option + " >/dev/full";
    EXPECT_NE(std::system(command.c_str()), 0) << option;
  }
}

}  // namespace
