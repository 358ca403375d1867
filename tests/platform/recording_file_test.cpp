// The key recording in a picture file: its text written and read back, the file as other
// programs see it (libpng and pngcheck, without a warning), and every kind of file a replay must
// refuse, each with its reason.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>

#include "bad_recordings.h"
#include "png_picture.h"
#include "record/recording_text.h"
#include "recording_file.h"

namespace {

namespace record = platform::record;
using png_picture::TemporaryFolderTest;

// Builds the set of keys held in one frame; an empty list stands for a frame with no key down.
record::KeySet Keys(std::initializer_list<int> keys) {
  record::KeySet set;
  for (int k : keys) set.Add(k);
  return set;
}

// Appends 35, 2, 1 and 3 frames, 41 in all. Equal neighbours merge into one run, so four runs
// result; the closing empty run stays apart from the first because other keys lie between them.
TEST(RecordingText, WritesRunsAndReadsThemBack) {
  record::KeyRecording recording;
  for (int i = 0; i < 35; ++i) recording.Append(Keys({}));
  recording.Append(Keys({0x27, 'C'}));
  recording.Append(Keys({0x27, 'C'}));
  // Added out of order on purpose: the text must list the keys ascending, as 0+128+255.
  recording.Append(Keys({0, 255, 128}));
  for (int i = 0; i < 3; ++i) recording.Append(Keys({}));
  const std::string text = record::RecordingText(recording);
  EXPECT_EQ(text, "spray recording 1\nframes 41\n35 -\n2 39+67\n1 0+128+255\n3 -\nend\n");
  EXPECT_EQ(recording.Runs().size(), 4u);

  record::KeyRecording back;
  std::string why;
  ASSERT_TRUE(record::ReadRecordingText(text, back, why)) << why;
  EXPECT_EQ(back.Frames(), 41u);
  EXPECT_EQ(record::RecordingText(back), text);
  // A run holds a reference to its set rather than the keys, so it is resolved through Set(); run
  // 2 is the single frame with three keys.
  EXPECT_TRUE(back.Set(back.Runs()[2].set).Has(255));
}

// An hour at 70 frames a second with the keys changing every half second: one run a change, the
// four sets stored once.
TEST(RecordingText, KeepsOneRunPerChangeOfKeys) {
  record::KeyRecording recording;
  const int sets[][2] = {{0x25, 0}, {0x27, 'C'}, {0x26, 0x28}, {0, 0}};
  for (int frame = 0; frame < 70 * 3600; ++frame) {
    // Each set lasts 35 frames: frames 0 to 34 use the first, 35 to 69 the second, and frame 140
    // returns to the first. 252000 frames / 35 gives 7200 runs.
    const int* s = sets[(frame / 35) % 4];
    // A 0 in the table means no key, so {0x25, 0} is one key and {0, 0} is none.
    recording.Append(s[0] == 0 ? Keys({}) : s[1] == 0 ? Keys({s[0]}) : Keys({s[0], s[1]}));
  }
  EXPECT_EQ(recording.Runs().size(), 7200u);
  // Run 4 begins at frame 140 with the keys of run 0, so it must refer to the same stored set.
  EXPECT_EQ(recording.Runs()[4].set, recording.Runs()[0].set);
}

class RecordingFileTest : public TemporaryFolderTest {};

TEST_F(RecordingFileTest, OtherProgramsReadTheFileWithoutAWarning) {
  const std::string path = folder_ + "/picture.png";
  bad_recordings::WritePicture(path, bad_recordings::kGoodText);

  FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  int warnings = 0;
  // The lambdas capture nothing, as libpng takes plain function pointers; the warning counter
  // reaches them through the error pointer.
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, &warnings, [](png_structp, png_const_charp) {},
      [](png_structp p, png_const_charp) { ++*static_cast<int*>(png_get_error_ptr(p)); });
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  // The text entries belong to `info`, so they are checked before the structures are destroyed.
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  ASSERT_EQ(count, 1);
  EXPECT_STREQ(texts[0].key, "spray-recording");
  EXPECT_EQ(texts[0].compression, PNG_TEXT_COMPRESSION_zTXt);
  EXPECT_STREQ(texts[0].text, bad_recordings::kGoodText);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  EXPECT_EQ(warnings, 0);

  // Error output is merged into the pipe, so a complaint on either stream makes the output
  // non-empty. The test needs pngcheck on the path: without it the shell exits non-zero.
  const std::string command = "pngcheck -q '" + path + "' 2>&1";
  FILE* check = popen(command.c_str(), "r");
  ASSERT_NE(check, nullptr);
  char output[512] = {};
  // One byte less than the zeroed buffer is read, which keeps the output terminated for the
  // messages.
  const std::size_t n = std::fread(output, 1, sizeof output - 1, check);
  EXPECT_EQ(pclose(check), 0) << output;
  EXPECT_EQ(n, 0u) << "pngcheck said: " << output;
}

TEST_F(RecordingFileTest, ReadsTheRecordingOfAGoodFile) {
  const std::string path = folder_ + "/good.png";
  bad_recordings::WritePicture(path, bad_recordings::kGoodText);
  record::KeyRecording recording;
  std::string why;
  ASSERT_TRUE(platform::LoadRecording(path, recording, why)) << why;
  EXPECT_EQ(recording.Frames(), 42u);
  EXPECT_EQ(record::RecordingText(recording), bad_recordings::kGoodText);
}

TEST_F(RecordingFileTest, RefusesEveryBadFileWithItsReason) {
  for (const bad_recordings::BadFile& bad : bad_recordings::Files()) {
    SCOPED_TRACE(bad.what);
    const std::string path = folder_ + "/bad.png";
    // Cases share one path, and whatever the last one left there, even a folder, must be gone
    // before the next is made.
    std::filesystem::remove_all(path);
    bad.make(path);
    record::KeyRecording recording;
    std::string why;
    EXPECT_FALSE(platform::LoadRecording(path, recording, why));
    // The exact reason is compared, so a file refused on other grounds than its own fails the
    // test.
    EXPECT_EQ(why, bad.reason);
  }
}

}  // namespace
