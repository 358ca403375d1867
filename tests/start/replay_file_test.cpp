// spray --replay and spray-picture --replay refuse every file whose recording cannot be replayed
// with one line naming the file and what is wrong, and exit 2 before any window opens: they run
// with no display named, so a program that went on to open one would end with 1 instead.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bad_recordings.h"
#include "limit_recordings.h"
#include "measured_run.h"
#include "png_picture.h"
#include "recording_file.h"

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

// Both programs take a file at each limit of what a recording may hold and refuse one just past
// it in one line with the limit; the picture spray-picture makes of a file at a limit carries
// the same recording.
TEST_F(ReplayFileTest, BothProgramsTakeAFileAtEachLimitAndRefuseOneJustPast) {
  for (const limit_recordings::LimitFile& limit : limit_recordings::Files()) {
    SCOPED_TRACE(limit.what);
    const std::string path = folder_ + "/limit.png", out = folder_ + "/replayed.png";
    std::filesystem::remove(out);
    bad_recordings::WritePicture(path, limit.text.c_str());
    const ProgramRun spray = RunWithoutDisplay(SPRAY_PROGRAM, {"--replay=" + path}, folder_);
    const ProgramRun tool =
        RunWithoutDisplay(SPRAY_PICTURE, {"--replay=" + path, "--out=" + out}, folder_);
    if (!limit.reason.empty()) {
      EXPECT_EQ(spray.exitCode, 2);
      EXPECT_EQ(spray.err, "spray: " + path + ": " + limit.reason + "\n");
      EXPECT_EQ(tool.exitCode, 2);
      EXPECT_EQ(tool.err, "spray-picture: " + path + ": " + limit.reason + "\n");
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    EXPECT_EQ(spray.exitCode, 1) << "refused as a plain start without a display: " << spray.err;
    EXPECT_NE(spray.err.find("no display to open"), std::string::npos) << spray.err;
    EXPECT_EQ(tool.exitCode, 0) << tool.err;
    platform::record::KeyRecording again;
    std::string why;
    EXPECT_TRUE(platform::LoadRecording(out, again, why)) << why;
    EXPECT_TRUE(platform::record::RecordingText(again) == limit.text);
  }
}

// A recording that unpacks to 1 GiB, of zeros or of runs as a writer writes them, is refused at
// the most text a recording may have, with no more memory than a file that holds the most runs a
// recording may hold and one more (8 MB of runs) takes to refuse: before, it took 530 MB.
TEST_F(ReplayFileTest, AnInflateBombIsRefusedWithLittleMemory) {
  const std::string most = folder_ + "/most.png", err = folder_ + "/err";
  const auto none = [](std::size_t) { return std::string("-"); };
  bad_recordings::WritePicture(
      most, limit_recordings::RunsText(platform::record::kMostRuns + 1, none).c_str());
  const measured_run::Run refused =
      measured_run::Measure(PEAK_RSS, SPRAY_PICTURE, {"--replay=" + most, "--out=x.png"}, err);
  ASSERT_EQ(refused.exitCode, 2) << refused.err;
  for (const limit_recordings::Bomb& kind : limit_recordings::Bombs()) {
    SCOPED_TRACE(kind.what);
    const std::string bomb = folder_ + "/bomb.png";
    limit_recordings::WriteBomb(bomb, kind);
    const measured_run::Run run =
        measured_run::Measure(PEAK_RSS, SPRAY_PICTURE, {"--replay=" + bomb, "--out=x.png"}, err);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "spray-picture: " + bomb +
                           ": its recording is too large (more than 16 MiB of text)\n");
    EXPECT_LT(run.peakKilobytes, refused.peakKilobytes + 2 * 1024)
        << run.peakKilobytes << " KiB against " << refused.peakKilobytes << " KiB";
  }
}

// A name with control characters in it (a newline, an escape sequence that retitles the
// terminal, a tab) shows them written out in every message of both programs.
TEST_F(ReplayFileTest, EveryMessageWritesOutControlCharacters) {
  const std::string odd = "odd\n\x1b]0;owned\x07\t";
  const std::string shown = "odd\\n\\e]0;owned\\x07\\t";
  const std::string bad = folder_ + "/" + odd + ".png";
  bad_recordings::Write(bad, "not a picture");
  const std::string good = folder_ + "/good.png";
  bad_recordings::WritePicture(good, bad_recordings::kGoodText);
  const std::string missing = folder_ + "/" + odd + "/x";
  const struct {
    const char* program;
    std::vector<std::string> arguments;
    std::string line;  // the first line on stderr, or on stdout when it says nothing on stderr
  } cases[] = {
      {SPRAY_PROGRAM, {"--replay=" + bad}, "spray: " + folder_ + "/" + shown + ".png: "},
      {SPRAY_PICTURE,
       {"--replay=" + bad, "--out=x.png"},
       "spray-picture: " + folder_ + "/" + shown + ".png: "},
      {SPRAY_PICTURE,
       {"--replay=" + good, "--" + odd + "=1"},
       "spray-picture: unknown option '--" + shown + "'"},
      {SPRAY_PICTURE,
       {"--replay=" + good, "--" + odd},
       "spray-picture: unknown option '--" + shown + "'"},
      {SPRAY_PICTURE,
       {"--replay=" + good, "--out=" + missing + ".png"},
       "spray-picture: cannot write " + folder_ + "/" + shown + "/x.png: "},
      {SPRAY_PICTURE,
       {"--replay=" + good, "--timelapse=" + missing + ".gif"},
       "spray-picture: cannot create a file for " + folder_ + "/" + shown + "/x.gif: "},
      {SPRAY_PICTURE, {missing + ".png"}, "spray-picture: cannot write " + folder_ + "/" + shown},
      {SPRAY_PICTURE,
       {folder_ + "/" + odd + ".out.png"},
       folder_ + "/" + shown + ".out.png: 640 x 480, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ProgramRun run = RunWithoutDisplay(c.program, c.arguments, folder_);
    const std::string& said = run.err.empty() ? run.out : run.err;
    EXPECT_EQ(said.substr(0, c.line.size()), c.line) << said;
    const std::string first = said.substr(0, said.find('\n'));
    for (const char ch : first) EXPECT_FALSE(ch >= 0 && ch < 0x20) << said;
  }
}

}  // namespace
