// spray --replay and spray-picture --replay refuse every file whose recording cannot be replayed
// with one line naming the file and what is wrong, and exit 2 before any window opens: they run
// with no display named, so a program that went on to open one would end with 1 instead.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bad_recordings.h"
#include "png_picture.h"

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
};

// The program with these arguments (single-quoted for the shell), without a display.
ProgramRun RunWithoutDisplay(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder) {
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + program + "'";
  for (const std::string& a : arguments) command += " '" + a + "'";
  command += " </dev/null >'" + folder + "/out' 2>'" + folder + "/err'";
  const int status = std::system(command.c_str());
  ProgramRun run;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = bad_recordings::Read(folder + "/out");
  run.err = bad_recordings::Read(folder + "/err");
  return run;
}

class ReplayFileTest : public png_picture::TemporaryFolderTest {};

TEST_F(ReplayFileTest, BothProgramsRefuseEveryBadFileInOneLine) {
  for (const bad_recordings::BadFile& bad : bad_recordings::Files()) {
    SCOPED_TRACE(bad.what);
    const std::string path = folder_ + "/bad.png";
    std::filesystem::remove_all(path);
    bad.make(path);
    const ProgramRun spray = RunWithoutDisplay(SPRAY_PROGRAM, {"--replay=" + path}, folder_);
    EXPECT_EQ(spray.exitCode, 2);
    EXPECT_EQ(spray.err, "spray: " + path + ": " + bad.reason + "\n");
    EXPECT_EQ(spray.out, "");
    const std::string out = folder_ + "/replayed.png";
    const ProgramRun tool =
        RunWithoutDisplay(SPRAY_PICTURE, {"--replay=" + path, "--out=" + out}, folder_);
    EXPECT_EQ(tool.exitCode, 2);
    EXPECT_EQ(tool.err, "spray-picture: " + path + ": " + bad.reason + "\n");
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

TEST_F(ReplayFileTest, AGoodFileStartsTheToy) {
  const std::string path = folder_ + "/good.png";
  bad_recordings::WritePicture(path, bad_recordings::kGoodText);
  for (const char* speed : {"--speed=1", "--speed=1000"}) {
    const ProgramRun run = RunWithoutDisplay(SPRAY_PROGRAM, {"--replay=" + path, speed}, folder_);
    EXPECT_EQ(run.exitCode, 1) << "refused as a plain start without a display: " << run.err;
    EXPECT_NE(run.err.find("no display to open"), std::string::npos) << run.err;
  }
}

TEST_F(ReplayFileTest, WrongReplayOptionsAreBadUsage) {
  const std::string path = folder_ + "/good.png";
  bad_recordings::WritePicture(path, bad_recordings::kGoodText);
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"--speed=2"}, "spray: --speed is for --replay"},
      {{"--replay=" + path, "--speed=0"},
       "spray: --speed needs a whole number from 1 to 1000, not '0'"},
      {{"--replay=" + path, "--speed=1001"},
       "spray: --speed needs a whole number from 1 to 1000, not '1001'"},
      {{"--replay=" + path, "--speed=fast"},
       "spray: --speed needs a whole number from 1 to 1000, not 'fast'"},
      {{"--replay="}, "spray: --replay needs a picture's file name"},
      {{"--replay"}, "spray: option '--replay' needs a value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ProgramRun run = RunWithoutDisplay(SPRAY_PROGRAM, c.arguments, folder_);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.line);
  }
}

}  // namespace
