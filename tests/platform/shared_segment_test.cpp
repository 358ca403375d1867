// The X image's shared memory made ahead (x11/x11_shared_memory.h): the prepared segment is the
// one taken when it is large enough, its pages zero and writable; every segment given up is gone
// from the system (a leaked one stays until the machine restarts).
#include <gtest/gtest.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>

#include "x11/x11_shared_memory.h"

namespace {

using desktop_device::DropPreparedSegment;
using desktop_device::FreeSharedSegment;
using desktop_device::PrepareSharedSegment;
using desktop_device::SharedSegment;
using desktop_device::TakeSharedSegment;

constexpr std::size_t kScreen = 1920 * 1080 * 4;

// Whether the system still has a segment of this id that is not marked for removal.
bool Exists(int id) {
  shmid_ds status{};
  return shmctl(id, IPC_STAT, &status) == 0 && (status.shm_perm.mode & SHM_DEST) == 0;
}

// The segments this process made that the system still has.
int OwnSegments() {
  shminfo limits{};
  const int last = shmctl(0, IPC_INFO, reinterpret_cast<shmid_ds*>(&limits));
  int count = 0;
  for (int index = 0; index <= last; ++index) {
    shmid_ds status{};
    if (shmctl(index, SHM_STAT, &status) >= 0 && status.shm_cpid == getpid()) ++count;
  }
  return count;
}

TEST(SharedSegment, PreparedIsTakenWhenLargeEnough) {
  struct Case {
    std::size_t prepared, asked;
    bool same;
    const char* what;
  };
  const Case cases[] = {
      {kScreen, kScreen, true, "the window's own size"},
      {kScreen, kScreen - 4096, true, "a smaller image fits in it"},
      {kScreen, kScreen + 1, false, "a larger image: a new segment"},
      {0, kScreen, false, "none prepared: a new segment"},
  };
  for (const Case& c : cases) {
    PrepareSharedSegment(c.prepared);
    SharedSegment taken;
    ASSERT_TRUE(TakeSharedSegment(c.asked, taken)) << c.what;
    EXPECT_GE(taken.bytes, c.asked) << c.what;
    shmid_ds status{};
    ASSERT_EQ(shmctl(taken.id, IPC_STAT, &status), 0) << c.what;
    EXPECT_EQ(status.shm_segsz, c.same ? c.prepared : c.asked) << c.what;
    // Zero, as a new segment is, and the image's to write.
    EXPECT_TRUE(std::all_of(taken.address, taken.address + c.asked, [](char b) { return b == 0; }))
        << c.what;
    taken.address[c.asked - 1] = 1;
    const int id = taken.id;
    FreeSharedSegment(taken);
    EXPECT_EQ(taken.address, nullptr) << c.what;
    EXPECT_FALSE(Exists(id)) << c.what << ": the taken segment outlives its Free";
  }
}

TEST(SharedSegment, NothingIsLeftBehind) {
  ASSERT_EQ(OwnSegments(), 0);
  PrepareSharedSegment(kScreen);
  DropPreparedSegment();
  EXPECT_EQ(OwnSegments(), 0) << "a prepared segment nobody took";

  PrepareSharedSegment(kScreen);
  PrepareSharedSegment(kScreen);  // the first of the two is freed
  SharedSegment taken;
  ASSERT_TRUE(TakeSharedSegment(kScreen, taken));
  EXPECT_EQ(OwnSegments(), 1) << "a prepared segment replaced by the next";
  FreeSharedSegment(taken);
  EXPECT_EQ(OwnSegments(), 0) << "a taken segment freed";

  PrepareSharedSegment(kScreen / 2);
  ASSERT_TRUE(TakeSharedSegment(kScreen, taken));
  EXPECT_EQ(OwnSegments(), 1) << "a prepared segment too small for the image";
  FreeSharedSegment(taken);
  EXPECT_EQ(OwnSegments(), 0);
}

}  // namespace
