// Picture files: a PNG that holds the picture exactly, written so that neither a failed write
// nor a crash part-way leaves a half picture under its name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "in_child.h"
#include "png_file.h"
#include "png_picture.h"

namespace fs = std::filesystem;
using in_child::InChild;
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

  // The picture written as "new.png", the first free name.
  void WriteNewPicture() {
    std::string path, why;
    platform::WriteNewPngFile(
        folder_, picture_.Picture(), [](int) { return "new.png"; }, 1, path, why);
  }

  // Runs `writes` in a child under a 512-byte file size limit, with SIGXFSZ's default action and
  // no core: the kernel ends the child at its first write past the limit. The child's end, as
  // InChild gives it.
  static int KilledAtASizeLimit(const std::function<void()>& writes) {
    return InChild([&] {
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      rlimit small{512, 512};
      setrlimit(RLIMIT_FSIZE, &small);
      std::signal(SIGXFSZ, SIG_DFL);
      writes();
      return 0;  // not reached: the first write past the limit ends the process
    });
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
  EXPECT_EQ(KilledAtASizeLimit([&] {
              WriteNewPicture();
              std::string why;
              platform::ReplacePngFile(old, picture_.Picture(), why);
            }),
            128 + SIGXFSZ);
  EXPECT_FALSE(fs::exists(folder_ + "/new.png"));
  EXPECT_EQ(Contents(old), "the old picture");
  for (const std::string& name : Names()) {
    if (name == "old.png") continue;
    EXPECT_EQ(name.rfind(".spray-", 0), 0u) << name << ": not hidden";
  }
}

// A process killed while it writes a new picture leaves nothing at all in the folder: the
// picture was in an unnamed file.
TEST_F(PngFileTest, ANewPictureKilledPartWayLeavesNothing) {
  EXPECT_EQ(KilledAtASizeLimit([&] { WriteNewPicture(); }), 128 + SIGXFSZ);
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

// From now on this process's open(O_TMPFILE) fails with `error`, as it does on a file system
// without unnamed files (vfat, older NFS): a seccomp filter on openat's flags. False when the
// kernel refuses the filter.
bool RefuseUnnamedFiles(int error) {
  constexpr std::uint32_t kUnnamedBit = O_TMPFILE & ~O_DIRECTORY;
  // The low half of openat's third argument, the flags.
  constexpr std::uint32_t kFlagsLow =
      offsetof(seccomp_data, args[2]) + (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__ ? 4 : 0);
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 4),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFlagsLow),
      BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kUnnamedBit),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kUnnamedBit, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & 0xFFFF)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Where the file system has no unnamed files (each way open(O_TMPFILE) says so), the picture
// comes through the hidden temporary file all the same, and no temporary file is left.
TEST_F(PngFileTest, WithoutUnnamedFilesTheHiddenTemporaryServes) {
  for (const int error : {EOPNOTSUPP, EISDIR, EINVAL}) {
    SCOPED_TRACE(std::strerror(error));
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    std::ofstream(folder_ + "/p1.png") << "someone else's";
    const int status = InChild([&] {
      if (!RefuseUnnamedFiles(error)) return 10;
      if (open(folder_.c_str(), O_TMPFILE | O_WRONLY, 0600) != -1 || errno != error) return 11;
      const bool written = WriteNew(2, [](int n) { return "p" + std::to_string(n) + ".png"; });
      return written && path_ == folder_ + "/p2.png" ? 0 : 12;
    });
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(HoldsThePicture(folder_ + "/p2.png", picture_));
    EXPECT_EQ(Contents(folder_ + "/p1.png"), "someone else's");
    EXPECT_EQ(Names(), (std::vector<std::string>{"p1.png", "p2.png"}));
  }
}

// A folder that takes no file at all is not mistaken for one without unnamed files.
TEST_F(PngFileTest, AFolderRefusingFilesIsTheReasonNotTheFallback) {
  const int status = InChild([&] {
    if (!RefuseUnnamedFiles(EACCES)) return 10;
    return WriteNew(1, [](int) { return "p.png"; }) ? 11 : 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Names(), std::vector<std::string>{});
}

// Naming the unnamed file without privileges (through /proc), as most users run the toy.
TEST_F(PngFileTest, AnUnprivilegedUserNamesTheUnnamedFile) {
  if (geteuid() != 0) GTEST_SKIP() << "every other test here runs unprivileged already";
  ASSERT_EQ(chmod(folder_.c_str(), 0777), 0);
  const int status = InChild([&] {
    if (setgid(65534) != 0 || setuid(65534) != 0) return 10;
    return WriteNew(1, [](int) { return "p.png"; }) ? 0 : 11;
  });
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(HoldsThePicture(folder_ + "/p.png", picture_));
  EXPECT_EQ(Names(), std::vector<std::string>{"p.png"});
}

// What a save killed part-way left (only where the hidden temporary was used) goes at the next
// save once it is a day old; everything else stays.
TEST_F(PngFileTest, AStalePartGoesAtTheNextSave) {
  struct Entry {
    const char* name;
    int hoursOld;
    bool stays;
  };
  const Entry entries[] = {
      {".spray-a1B2c3.part", 25, false},
      {".spray-Zz9Yy8.part", 23, true},  // a save of another process may still run
      {".spray-abc.part", 48, true},     // not a name a save gives
      {".spray-a1B2c3.part.png", 48, true},
      {"spray-a1B2c3.part", 48, true},
      {".spray-a-B2c3.part", 48, true},
      {"picture.png", 48, true},
  };
  const std::time_t now = std::time(nullptr);
  const auto age = [&](const std::string& path, int hours) {
    const utimbuf times{now - hours * 3600, now - hours * 3600};
    return utime(path.c_str(), &times) == 0;
  };
  for (const Entry& e : entries) {
    std::ofstream(folder_ + "/" + e.name) << "a part";
    ASSERT_TRUE(age(folder_ + "/" + e.name, e.hoursOld)) << e.name;
  }
  // A link in the form of a stale part is removed as a name; what it points to stays.
  const std::string target = folder_ + "/kept/target";
  fs::create_directory(folder_ + "/kept");
  std::ofstream(target) << "elsewhere";
  ASSERT_TRUE(age(target, 48));
  fs::create_symlink(target, folder_ + "/.spray-LINK00.part");
  // A folder of that name is no file a save left.
  fs::create_directory(folder_ + "/.spray-DIR000.part");
  ASSERT_TRUE(age(folder_ + "/.spray-DIR000.part", 48));

  ASSERT_TRUE(WriteNew(1, [](int) { return "new.png"; })) << why_;
  std::vector<std::string> expected{"new.png", "kept", ".spray-LINK00.part", ".spray-DIR000.part"};
  for (const Entry& e : entries)
    if (e.stays) expected.push_back(e.name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(Contents(target), "elsewhere");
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
