// Picture files on Windows, run through Wine: a saved picture never replaces a file, is whole or
// not there at all, carries its recording back, and is found under a folder of any name; a
// reader refuses what is no picture file before reading it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "png_file.h"
#include "read_only_file.h"
#include "record/recording_text.h"
#include "recording_file.h"
#include "temporary_file.h"
#include "windows_path.h"

namespace fs = std::filesystem;

namespace {

// The run lengths add up to the frames line: 35 + 2 + 1 + 3 = 41. Tests compare this with what
// RecordingText writes after loading, so it has to be spelled exactly as that function spells it.
constexpr const char* kRecording =
    "spray recording 1\nframes 41\n35 -\n2 39+67\n1 0+128+255\n3 -\nend\n";

class WindowsFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder name beyond ASCII, as a user's Pictures folder can have; one for each test, as
    // ctest runs them at once.
    folder_ = fs::current_path() / fs::path(u8"spray-tests-Bilder-\u00fc-");
    // += extends the folder's name itself, where /= would add a level below it.
    folder_ += ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an interrupted earlier run left, since the tests compare full listings of the
    // folder.
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    // Every entry gets a different colour: index 10, for example, is 10, 245, 7.
    for (int i = 0; i < 256; ++i)
      palette_[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0};
    // The cast wraps at 256, so pixel 37 gets 259 - 256 = 3, and the 3072 pixels use every palette
    // index.
    for (std::size_t i = 0; i < indices_.size(); ++i) indices_[i] = static_cast<BYTE>(i * 7);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string Folder() const { return platform::Utf8Path(folder_); }
  // The picture points into the fixture's indices_ and palette_, so it must not outlive the test.
  platform::IndexedPicture Picture() const {
    return {kWidth, kHeight, indices_.data(), palette_, kRecording};
  }
  static std::string NameOf(int attempt) { return "picture-" + std::to_string(attempt) + ".png"; }

  // Lists everything in the folder, hidden temporary files included, so an exact comparison also
  // shows that a save left nothing behind. Sorting is needed because directory_iterator promises
  // no order.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(platform::Utf8Path(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
  }
  // The recording the file at `path` carries, as text; "" with the reason when it has none.
  static std::string RecordingIn(const std::string& path) {
    platform::record::KeyRecording recording;
    std::string why;
    // The prefix keeps a refusal from ever equalling kRecording, and the failed comparison then
    // prints the reason.
    if (!platform::LoadRecording(path, recording, why)) return "refused: " + why;
    return platform::record::RecordingText(recording);
  }
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static constexpr int kWidth = 64, kHeight = 48;
  fs::path folder_;
  PALETTEENTRY palette_[256];
  std::vector<BYTE> indices_ = std::vector<BYTE>(kWidth * kHeight);
};

TEST_F(WindowsFilesTest, ANewPictureTakesTheFirstFreeNameAndReplacesNothing) {
  // The temporary stream closes at the end of the statement, so the file is complete and no longer
  // held open when the save begins.
  std::ofstream(folder_ / "picture-1.png") << "someone else's";
  std::string path, why;
  // Of the 10 names allowed, attempt 1 is taken, so the picture gets the name of attempt 2.
  ASSERT_TRUE(platform::WriteNewPngFile(Folder(), Picture(), NameOf, 10, path, why)) << why;
  EXPECT_EQ(platform::WindowsPath(path), folder_ / "picture-2.png");
  EXPECT_EQ(Contents(folder_ / "picture-1.png"), "someone else's");
  EXPECT_EQ(Names(), (std::vector<std::string>{"picture-1.png", "picture-2.png"}));
  EXPECT_EQ(RecordingIn(path), kRecording);
}

TEST_F(WindowsFilesTest, AFolderNamedWithBackslashesGetsThem) {
  std::string folder = Folder();
  // Replacing byte by byte cannot damage the folder's non-ASCII letter, because no byte of a
  // multi-byte UTF-8 character equals '/'.
  for (char& c : folder)
    if (c == '/') c = '\\';
  std::string path, why;
  ASSERT_TRUE(platform::WriteNewPngFile(folder, Picture(), NameOf, 1, path, why)) << why;
  // Compared as text, not as a path, so that the kind of separator counts.
  EXPECT_EQ(path, folder + "\\picture-1.png");
}

TEST_F(WindowsFilesTest, WhenEveryNameIsTakenNothingIsLeft) {
  std::ofstream(folder_ / "picture-1.png") << "1";
  std::ofstream(folder_ / "picture-2.png") << "2";
  std::string path, why;
  // The limit of 2 equals the number of taken names, so no attempt can succeed.
  EXPECT_FALSE(platform::WriteNewPngFile(Folder(), Picture(), NameOf, 2, path, why));
  EXPECT_NE(why.find("every name"), std::string::npos) << why;
  EXPECT_EQ(Names(), (std::vector<std::string>{"picture-1.png", "picture-2.png"}));
}

TEST_F(WindowsFilesTest, AMissingFolderIsTheReasonAndNothingIsMade) {
  std::string path, why;
  EXPECT_FALSE(platform::WriteNewPngFile(Folder() + "/gone", Picture(), NameOf, 1, path, why));
  EXPECT_NE(why.find("cannot create a file"), std::string::npos) << why;
  EXPECT_FALSE(fs::exists(folder_ / "gone"));
}

TEST_F(WindowsFilesTest, AReplacementIsTheWholeNewPicture) {
  const fs::path target = folder_ / "out.png";
  std::ofstream(target) << "old";
  std::string why;
  ASSERT_TRUE(platform::ReplacePngFile(platform::Utf8Path(target), Picture(), why)) << why;
  EXPECT_EQ(RecordingIn(platform::Utf8Path(target)), kRecording);
  // The target is the only entry, so no temporary file stayed beside it.
  EXPECT_EQ(Names(), std::vector<std::string>{"out.png"});
}

TEST_F(WindowsFilesTest, AStaleHiddenFileGoesAtTheNextSaveAndAYoungOneStays) {
  const fs::path stale = folder_ / ".spray-abc123.part", young = folder_ / ".spray-def456.part";
  // As old as the stale file, but with seven characters instead of six between ".spray-" and
  // ".part"; it has to survive, which shows that age alone does not get a file removed.
  const fs::path other = folder_ / ".spray-notours.part";
  for (const fs::path& p : {stale, young, other}) std::ofstream(p) << "part";
  const auto twoDaysAgo = fs::file_time_type::clock::now() - std::chrono::hours(48);
  // The times are set after the streams have closed, since writing would make the files young
  // again.
  fs::last_write_time(stale, twoDaysAgo);
  fs::last_write_time(other, twoDaysAgo);
  std::string path, why;
  ASSERT_TRUE(platform::WriteNewPngFile(Folder(), Picture(), NameOf, 1, path, why)) << why;
  EXPECT_EQ(Names(), (std::vector<std::string>{".spray-def456.part", ".spray-notours.part",
                                               "picture-1.png"}));
}

TEST_F(WindowsFilesTest, TheReaderRefusesWhatIsNoPictureFile) {
  // 2000 bytes against the limit of 1000 passed to Open below.
  std::ofstream(folder_ / "big.png") << std::string(2000, 'x');
  struct Case {
    const char* what;
    fs::path path;
    const char* reason;
  };
  const Case cases[] = {
      {"a folder", folder_, "it is a folder"},
      {"a missing file", folder_ / "missing.png", "cannot open it"},
      {"a file over the limit", folder_ / "big.png", "it is too large"},
  };
  for (const Case& c : cases) {
    platform::ReadOnlyFile file;
    std::string why;
    EXPECT_FALSE(file.Open(platform::Utf8Path(c.path), 1000, why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
}

TEST_F(WindowsFilesTest, TheReaderTakesPiecesAndStopsAtTheEnd) {
  std::ofstream(folder_ / "ten.bin", std::ios::binary) << "0123456789";
  platform::ReadOnlyFile file;
  std::string why;
  ASSERT_TRUE(file.Open(platform::Utf8Path(folder_ / "ten.bin"), 1000, why)) << why;
  EXPECT_EQ(file.Size(), 10u);
  char piece[4] = {};
  bool failed = false;
  ASSERT_TRUE(file.Read(6, piece, 4, failed, why)) << why;
  // Offset 6 plus 4 bytes ends exactly at the size of 10, so the last full piece is still a
  // success.
  EXPECT_EQ(std::string(piece, 4), "6789");
  // Going back to offset 1 shows that offsets count from the start of the file, not from the
  // previous read. Only two bytes are compared, as only two were asked for.
  ASSERT_TRUE(file.Read(1, piece, 2, failed, why)) << why;
  EXPECT_EQ(std::string(piece, 2), "12");
  // 8 + 4 = 12 passes the end at 10. The result is false while failed stays false, which lets a
  // caller tell a short file from a read error.
  EXPECT_FALSE(file.Read(8, piece, 4, failed, why));  // cut short, not failed
  EXPECT_FALSE(failed);
}

// The prefix keeps its slash, so a file name can be appended directly; a bare name gives "", which
// leaves the appended name relative to the current folder.
TEST(HiddenTemporary, TheFolderIsUpToEitherSlash) {
  EXPECT_EQ(platform::FolderPrefixOf("C:\\a\\b.gif"), "C:\\a\\");
  EXPECT_EQ(platform::FolderPrefixOf("C:/a/b.gif"), "C:/a/");
  EXPECT_EQ(platform::FolderPrefixOf("b.gif"), "");
}

}  // namespace
