// Picture files: a PNG that holds the picture exactly, written so that neither a failed write
// nor a crash part-way leaves a half picture under its name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "png_file.h"
#include "png_picture.h"

namespace fs = std::filesystem;
using png_picture::Contents;
using png_picture::HoldsThePicture;
using png_picture::TestPicture;

namespace {

class PngFileTest : public png_picture::TemporaryFolderTest {
 protected:
  bool WriteNew(int mostNames, const std::function<std::string(int)>& nameOf) {
    path_.clear();
    why_.clear();
    return platform::WriteNewPngFile(folder_, picture_.Picture(), nameOf, mostNames, path_, why_);
  }

  // The names in the folder, hidden ones included.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string path_, why_;
  TestPicture picture_;
};

TEST_F(PngFileTest, ANewFileTakesTheFirstFreeNameAndReplacesNothing) {
  std::ofstream(folder_ + "/a1.png") << "someone else's";
  ASSERT_TRUE(WriteNew(3, [](int n) { return "a" + std::to_string(n) + ".png"; })) << why_;
  EXPECT_EQ(path_, folder_ + "/a2.png");
  EXPECT_TRUE(HoldsThePicture(path_, picture_));
  EXPECT_EQ(Contents(folder_ + "/a1.png"), "someone else's");
  EXPECT_EQ(Names(), (std::vector<std::string>{"a1.png", "a2.png"})) << "no temporary file left";
}

TEST_F(PngFileTest, ANewFileGetsTheUsualPermissions) {
  const mode_t saved = umask(022);
  const bool written = WriteNew(1, [](int) { return "p.png"; });
  umask(saved);
  ASSERT_TRUE(written) << why_;
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// The failure comes after the whole picture was written: the file written so far goes again.
TEST_F(PngFileTest, WhenEveryNameIsTakenNothingIsLeft) {
  std::ofstream(folder_ + "/taken.png") << "someone else's";
  EXPECT_FALSE(WriteNew(3, [](int) { return "taken.png"; }));
  EXPECT_NE(why_.find("every name"), std::string::npos) << why_;
  EXPECT_EQ(Names(), std::vector<std::string>{"taken.png"});
  EXPECT_EQ(Contents(folder_ + "/taken.png"), "someone else's");
}

TEST_F(PngFileTest, AFolderThatCannotTakeAFileIsTheReason) {
  const std::string missing = folder_ + "/missing";
  EXPECT_FALSE(platform::WriteNewPngFile(
      missing, picture_.Picture(), [](int) { return "p.png"; }, 1, path_, why_));
  EXPECT_NE(why_.find(missing), std::string::npos) << why_;
  EXPECT_NE(why_.find("No such file or directory"), std::string::npos) << why_;
}

TEST_F(PngFileTest, AReplacementThatFailsPartWayLeavesTheOldFile) {
  const std::string path = folder_ + "/picture.png";
  std::ofstream(path) << "the old picture";
  const bool written = png_picture::UnderASmallFileSizeLimit(
      [&] { return platform::ReplacePngFile(path, picture_.Picture(), why_); });

  EXPECT_FALSE(written);
  EXPECT_NE(why_.find("File too large"), std::string::npos) << why_;
  EXPECT_EQ(Contents(path), "the old picture");
  EXPECT_EQ(Names(), std::vector<std::string>{"picture.png"});
}

TEST_F(PngFileTest, AReplacementIsTheWholeNewPicture) {
  const std::string path = folder_ + "/picture.png";
  std::ofstream(path) << "the old picture";
  ASSERT_TRUE(platform::ReplacePngFile(path, picture_.Picture(), why_)) << why_;
  EXPECT_TRUE(HoldsThePicture(path, picture_));
  EXPECT_EQ(Names(), std::vector<std::string>{"picture.png"});
}

// A process killed while it writes (here by the kernel, at a file size limit, with SIGXFSZ's
// default action) leaves no file under the picture's name, new or replaced.
TEST_F(PngFileTest, AProcessKilledPartWayLeavesNoHalfPicture) {
  const std::string old = folder_ + "/old.png";
  std::ofstream(old) << "the old picture";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    rlimit small{512, 512};
    setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_DFL);
    std::string path, why;
    platform::WriteNewPngFile(
        folder_, picture_.Picture(), [](int) { return "new.png"; }, 1, path, why);
    platform::ReplacePngFile(old, picture_.Picture(), why);
    _exit(0);  // not reached: the first write past the limit ends the process
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  EXPECT_FALSE(fs::exists(folder_ + "/new.png"));
  EXPECT_EQ(Contents(old), "the old picture");
  for (const std::string& name : Names()) {
    if (name == "old.png") continue;
    EXPECT_EQ(name.rfind(".spray-", 0), 0u) << name << ": not hidden";
  }
}

TEST(WriteIndexedPng, AFailedWriteSaysWhy) {
  const int fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  TestPicture picture;
  std::string why;
  EXPECT_FALSE(platform::WriteIndexedPng(fd, picture.Picture(), why));
  EXPECT_EQ(why, "No space left on device");
  close(fd);
}

TEST(WriteIndexedPng, RefusesAnEmptyPicture) {
  const PALETTEENTRY palette[256] = {};
  const BYTE index = 0;
  std::string why;
  EXPECT_FALSE(platform::WriteIndexedPng(-1, {0, 480, &index, palette}, why));
  EXPECT_FALSE(platform::WriteIndexedPng(-1, {640, 480, nullptr, palette}, why));
  EXPECT_NE(why, "");
}

}  // namespace
