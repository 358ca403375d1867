// Where F12 puts the picture: the pictures folder as xdg-user-dirs names it, the file names by
// time, files that are never replaced, and a PNG that holds the picture exactly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "picture_file.h"
#include "png_picture.h"
#include "save_picture.h"

namespace fs = std::filesystem;
using platform::IndexedPicture;

using png_picture::Contents;
using png_picture::HoldsThePicture;
using png_picture::TestPicture;

namespace {

// `text` is the whole content of a user-dirs.dirs and `folder` what it must give for the home
// /home/u, empty when no line names a folder.
struct UserDirsCase {
  const char* text;
  const char* folder;
};

// The last line that names a folder wins. A value must be quoted, and start with a slash or with
// $HOME and a slash; a backslash inside the quotes keeps the quote after it, and blanks may stand
// before the name and around the equals sign. $HOME alone names no folder, while $HOME with a
// slash does and keeps that slash.
TEST(PicturesDirFromUserDirs, ReadsTheLineAsXdgUserDirsDoes) {
  const UserDirsCase cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "/home/u/Pictures"},
      {"XDG_PICTURES_DIR=\"/srv/pictures\"", "/srv/pictures"},
      {"  XDG_PICTURES_DIR =\t\"$HOME/Bilder\"\n", "/home/u/Bilder"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Images\"\n"
       "XDG_MUSIC_DIR=\"$HOME/Music\"\n",
       "/home/u/Images"},
      {"XDG_PICTURES_DIR=\"$HOME/first\"\nXDG_PICTURES_DIR=\"$HOME/second\"\n", "/home/u/second"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pictures\\\"\"\n", "/home/u/My \"Pictures\""},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/u/"},
      // Lines that name no folder, each leaving the one before it in force.
      {"XDG_PICTURES_DIR=\"$HOME/kept\"\nXDG_PICTURES_DIR=\"relative/pictures\"\n", "/home/u/kept"},
      {"XDG_PICTURES_DIR=\"$HOME/kept\"\n# XDG_PICTURES_DIR=\"/commented\"\n", "/home/u/kept"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", ""},
      {"XDG_PICTURES_DIR=$HOME/unquoted\n", ""},
      {"XDG_PICTURES_DIRS=\"/other\"\n", ""},
      {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(picture::PicturesDirFromUserDirs(c.text, "/home/u"), c.folder) << c.text;
}

// A home folder of its own for each test, removed afterwards.
class PicturesFolderTest : public png_picture::TemporaryFolderTest {
 protected:
  // The base class's SetUp has to run first, since home_ is copied from its folder_.
  void SetUp() override {
    TemporaryFolderTest::SetUp();
    home_ = folder_;
  }

  // Replaces a file written earlier, so a test can call it again for the same folder. The stream
  // is a temporary, closed at the end of its statement, so the text is in the file on return.
  void WriteUserDirs(const fs::path& configFolder, const std::string& text) {
    fs::create_directories(configFolder);
    std::ofstream(configFolder / "user-dirs.dirs") << text;
  }
  // A null argument stands for a variable that is not set, "" for one set to nothing. why_ is
  // cleared first, so that it only ever holds the reason of the latest call.
  std::string Folder(const char* picturesDir, const char* configHome) {
    why_.clear();
    return picture::PicturesFolder({picturesDir, configHome, home_.c_str()}, why_);
  }

  std::string home_, why_;
};

// The steps build on each other: the file written under .config stays for all the later calls,
// which is what makes the fallbacks to Bilder show.
TEST_F(PicturesFolderTest, TheEnvironmentComesFirstThenUserDirsThenPictures) {
  EXPECT_EQ(Folder(nullptr, nullptr), home_ + "/Pictures");  // no user-dirs.dirs at all
  EXPECT_EQ(Folder("", ""), home_ + "/Pictures");

  WriteUserDirs(home_ + "/.config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(Folder(nullptr, nullptr), home_ + "/Bilder");
  EXPECT_EQ(Folder(nullptr, "relative/config"), home_ + "/Bilder");  // a relative one is ignored
  EXPECT_EQ(Folder("/from/the/environment", nullptr), "/from/the/environment");
  EXPECT_EQ(Folder("relative/pictures", nullptr), home_ + "/Bilder");  // ignored too

  const std::string elsewhere = home_ + "/elsewhere";
  WriteUserDirs(elsewhere, "XDG_PICTURES_DIR=\"/srv/pictures\"\n");
  EXPECT_EQ(Folder(nullptr, elsewhere.c_str()), "/srv/pictures");
  WriteUserDirs(elsewhere, "XDG_MUSIC_DIR=\"$HOME/Music\"\n");
  // This file names no pictures folder, and the answer is the default, not Bilder from .config:
  // only one config folder is consulted, the given one in place of the home's.
  EXPECT_EQ(Folder(nullptr, elsewhere.c_str()), home_ + "/Pictures");
  EXPECT_EQ(why_, "");
}

// What sits at user-dirs.dirs: only a plain file of at most 64 KB (or a link to one) is read;
// anything else is as if there were none, at once: nothing waits on a FIFO without a writer or
// reads /dev/zero until memory runs out (a test that regressed would hang or abort here).
TEST_F(PicturesFolderTest, UserDirsIsReadOnlyWhenItIsASmallPlainFile) {
  const std::string line = "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const fs::path config = home_ + "/config";
  const fs::path userDirs = config / "user-dirs.dirs";
  // `text` padded with comment lines to `size` bytes.
  const auto padded = [&line](std::size_t size) {
    // The line that counts stands first, so a reader that took only the start of an oversized file
    // would find Bilder and fail the case.
    std::string text = line;
    while (text.size() < size)
      text += std::string(std::min<std::size_t>(size - text.size(), 80) - 1, '#') + "\n";
    return text;
  };
  struct Case {
    const char* what;
    // Puts the thing at userDirs, in a config folder that was just emptied. An ASSERT inside it
    // returns from the lambda only, so the loop goes on to its checks.
    std::function<void()> make;
    // Whether the line must take effect: Bilder if so, else the default Pictures.
    bool read;
  };
  const Case cases[] = {
      {"a plain file", [&] { std::ofstream(userDirs) << line; }, true},
      {"a plain file of 64 KB", [&] { std::ofstream(userDirs) << padded(64 * 1024); }, true},
      {"a link to a plain file",
       [&] {
         std::ofstream(home_ + "/real") << line;
         fs::create_symlink(home_ + "/real", userDirs);
       },
       true},
      {"a file of 64 KB and one byte", [&] { std::ofstream(userDirs) << padded(64 * 1024 + 1); },
       false},
      {"a file of 100 MB, sparse",
       [&] {
         std::ofstream(userDirs) << line;
         // Grows the file with a hole, so its 104,857,600 bytes take next to no room on disk; the
         // valid line is still at its start.
         fs::resize_file(userDirs, 100u << 20);
       },
       false},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(userDirs.c_str(), 0600), 0); }, false},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", userDirs); }, false},
      {"a folder", [&] { fs::create_directory(userDirs); }, false},
      {"a dangling link", [&] { fs::create_symlink(home_ + "/gone", userDirs); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Deletes links as links, so neither /dev/zero nor the linked file is touched. That file lies
    // outside `config` and is removed on its own below, which does nothing when there is none.
    fs::remove_all(config);
    fs::remove(home_ + "/real");
    fs::create_directories(config);
    c.make();
    EXPECT_EQ(Folder(nullptr, config.c_str()), home_ + (c.read ? "/Bilder" : "/Pictures"));
    // A file that is passed over is no failure: no reason is given for it.
    EXPECT_EQ(why_, "");
  }
}

// An absolute folder from the environment needs no home; with nothing set there is no default to
// build, so the result is empty and `why` says something.
TEST(PicturesFolder, WithoutAHomeOnlyTheEnvironmentNamesOne) {
  std::string why;
  EXPECT_EQ(picture::PicturesFolder({"/pictures", nullptr, nullptr}, why), "/pictures");
  EXPECT_EQ(picture::PicturesFolder({nullptr, nullptr, nullptr}, why), "");
  EXPECT_NE(why, "");
}

// tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11. The
// weekday, the day of the year and the daylight saving flag stay 0, as nothing here works them
// out.
std::tm Time(int year, int month, int day, int hour, int minute, int second) {
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  return when;
}

// A count of 1 adds nothing, and the names go on with -2. The time's parts are padded to two
// digits, 3:15:02 giving 031502, but the count is not.
TEST(PictureFileName, IsTheLocalTimeWithACountAfterAClash) {
  const std::tm when = Time(2026, 12, 22, 3, 15, 2);
  EXPECT_EQ(picture::PictureFileName(when, 1), "spray-2026-12-22-031502.png");
  EXPECT_EQ(picture::PictureFileName(when, 2), "spray-2026-12-22-031502-2.png");
  EXPECT_EQ(picture::PictureFileName(when, 13), "spray-2026-12-22-031502-13.png");
}

class SavePictureTest : public PicturesFolderTest {
 protected:
  // Every save in a test uses the same when_, so a second one into the same folder must clash.
  // Clearing path_ and why_ keeps an earlier save's results from passing for this one's.
  bool Save(const std::string& folder) {
    path_.clear();
    why_.clear();
    return desktop_device::SavePictureIn(folder, when_, picture_.Picture(), path_, why_);
  }

  std::tm when_ = Time(2026, 12, 22, 15, 2, 0);
  TestPicture picture_;
  std::string path_;
};

// Neither Pictures nor the folder in it exists yet, so both levels have to be made.
TEST_F(SavePictureTest, MakesTheFolderAndWritesThePictureExactly) {
  const std::string folder = home_ + "/Pictures/spray";
  ASSERT_TRUE(Save(folder)) << why_;
  EXPECT_EQ(path_, folder + "/spray-2026-12-22-150200.png");
  EXPECT_TRUE(HoldsThePicture(path_, picture_));
}

TEST_F(SavePictureTest, NeverReplacesAFileButTakesTheNextName) {
  const std::string folder = home_ + "/Pictures";
  fs::create_directories(folder);
  std::ofstream(folder + "/spray-2026-12-22-150200.png") << "someone else's";
  // The slash at the end must not show up doubled in path_.
  ASSERT_TRUE(Save(folder + "/")) << why_;
  EXPECT_EQ(path_, folder + "/spray-2026-12-22-150200-2.png");
  // Read before the third save, to compare afterwards that it left the second file alone.
  const std::string second = Contents(path_);
  ASSERT_TRUE(Save(folder)) << why_;
  EXPECT_EQ(path_, folder + "/spray-2026-12-22-150200-3.png");
  EXPECT_TRUE(HoldsThePicture(path_, picture_));
  EXPECT_EQ(Contents(folder + "/spray-2026-12-22-150200.png"), "someone else's");
  EXPECT_EQ(Contents(folder + "/spray-2026-12-22-150200-2.png"), second);
}

TEST_F(SavePictureTest, AWriteThatFailsPartWayLeavesNoFile) {
  const std::string folder = home_ + "/Pictures";
  const bool savedOk = png_picture::UnderASmallFileSizeLimit([&] { return Save(folder); });

  EXPECT_FALSE(savedOk);
  EXPECT_NE(why_.find(folder), std::string::npos) << why_;
  // The system's text for EFBIG, the error of a write past the file size limit.
  EXPECT_NE(why_.find("File too large"), std::string::npos) << why_;
  // Hidden names count as well, so a temporary file left behind would also fail this.
  EXPECT_TRUE(fs::is_empty(folder)) << "the half-written file was removed";
}

// First a plain file stands where a parent folder is needed, then where the folder itself should
// be; both saves must fail and leave that file's content as it was.
TEST_F(SavePictureTest, AFolderThatCannotBeMadeIsTheReason) {
  std::ofstream(home_ + "/plain") << "a file";
  EXPECT_FALSE(Save(home_ + "/plain/pictures"));
  EXPECT_NE(why_.find(home_ + "/plain/pictures"), std::string::npos) << why_;
  EXPECT_NE(why_.find("Not a directory"), std::string::npos) << why_;
  EXPECT_FALSE(Save(home_ + "/plain"));  // a file where the folder should be
  EXPECT_NE(why_, "");
  EXPECT_EQ(Contents(home_ + "/plain"), "a file");
}

}  // namespace
