// Which monitor the toy takes on X11: the one asked for, else the one with the pointer, else the
// primary one, else the first.
#include <gtest/gtest.h>

#include "x11/x11_monitors.h"

namespace {

using desktop_device::ChooseMonitor;
using desktop_device::MonitorArea;

// Two monitors side by side, the second primary; and one wide output split in two.
const std::vector<MonitorArea> kSideBySide = {{0, 0, 1920, 1080, false},
                                              {1920, 0, 2560, 1440, true}};

struct ChoiceCase {
  int requested;
  bool pointerKnown;
  int pointerX, pointerY;
  int chosen;
  const char* what;
};

TEST(ChooseMonitor, AskedThenPointerThenPrimary) {
  const ChoiceCase cases[] = {
      {0, true, 100, 100, 0, "the pointer on the first"},
      {0, true, 1920, 0, 1, "the pointer on the second's first column"},
      {0, true, 1919, 1079, 0, "the pointer on the first's last pixel"},
      {0, true, 3000, 1200, 1, "below the first's bottom, on the taller second"},
      {0, true, 500, 1200, 1, "the pointer on no monitor: the primary"},
      {0, false, 0, 0, 1, "the pointer unknown: the primary"},
      {1, true, 3000, 100, 0, "--monitor=1 over the pointer"},
      {2, true, 100, 100, 1, "--monitor=2 over the pointer"},
      {3, true, 100, 100, 0, "--monitor=3 of two: the pointer's"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseMonitor(kSideBySide, c.requested, c.pointerKnown, c.pointerX, c.pointerY),
              c.chosen)
        << c.what;
}

TEST(ChooseMonitor, NoPrimaryOrNoMonitors) {
  const std::vector<MonitorArea> none;
  EXPECT_EQ(ChooseMonitor(none, 0, true, 10, 10), 0);
  EXPECT_EQ(ChooseMonitor(none, 1, false, 0, 0), 0);
  const std::vector<MonitorArea> noPrimary = {{0, 0, 1920, 1080, false},
                                              {1920, 0, 1920, 1080, false}};
  EXPECT_EQ(ChooseMonitor(noPrimary, 0, false, 0, 0), 0);
  EXPECT_EQ(ChooseMonitor(noPrimary, 0, true, -5, 0), 0);
}

// Where the pointer is not known (Xwayland), the smallest: a window of its size fits on any.
TEST(SmallestMonitor, LeastAreaThenPrimaryThenFirst) {
  const MonitorArea large{0, 0, 2560, 1440, true}, small{2560, 0, 1920, 1080, false};
  const MonitorArea tall{0, 0, 1080, 1920, false}, smallPrimary{1920, 0, 1920, 1080, true};
  EXPECT_EQ(desktop_device::SmallestMonitor({large, small}), 1) << "the second smaller";
  EXPECT_EQ(desktop_device::SmallestMonitor({small, large}), 0) << "the first smaller";
  EXPECT_EQ(desktop_device::SmallestMonitor({small, smallPrimary}), 1) << "alike: the primary";
  EXPECT_EQ(desktop_device::SmallestMonitor({smallPrimary, small}), 0)
      << "alike: the primary first";
  EXPECT_EQ(desktop_device::SmallestMonitor({tall, small}), 0) << "alike, none primary: the first";
  EXPECT_EQ(desktop_device::SmallestMonitor({}), 0) << "none";
}

}  // namespace

namespace {

using desktop_device::FollowedMonitor;

// Monitors by RandR name (atoms 11, 12, 13 here) after a change, and the window's place then.
struct FollowCase {
  std::vector<MonitorArea> monitors;
  unsigned long name;  // the toy's monitor until then
  desktop_device::Area window;
  bool moved;  // the window moved (else the monitors changed)
  int followed;
  const char* what;
};

TEST(FollowedMonitor, SameNameThenMostOverlapThenPrimary) {
  const MonitorArea left{0, 0, 1920, 1080, false, 11}, right{1920, 0, 1920, 1080, true, 12};
  const MonitorArea smallRight{1920, 0, 1280, 720, true, 12}, third{3840, 0, 1920, 1080, false, 13};
  const desktop_device::Area onRight{1920, 0, 1920, 1080};
  const FollowCase cases[] = {
      {{left, smallRight}, 12, onRight, false, 1, "its monitor got smaller: still it"},
      {{left, right, third}, 12, onRight, false, 1, "a monitor added: still its own"},
      {{third, left, right}, 12, onRight, false, 2, "listed in another order"},
      {{left, right},
       12,
       {0, 0, 1920, 1080},
       false,
       1,
       "the monitors changed, the window not yet followed: still its own"},
      {{left}, 12, onRight, false, 0, "its monitor removed: the one left"},
      {{left, third},
       12,
       onRight,
       false,
       0,
       "its monitor removed, the window on none: the primary (none), else the first"},
      {{{0, 0, 1920, 1080, false, 11}, {3840, 0, 1920, 1080, true, 13}},
       12,
       onRight,
       false,
       1,
       "its monitor removed, the window on none: the primary"},
      {{left, right}, 12, {0, 0, 1920, 1080}, true, 0, "moved onto the left one"},
      {{left, right}, 12, {1000, 0, 1920, 1080}, true, 1, "moved across the seam, mostly right"},
      {{left, right}, 12, {-100, 50, 1920, 1080}, true, 0, "moved partly off the screen"},
      {{left, right}, 11, {5000, 0, 640, 480}, true, 0, "moved onto no monitor: still its own"},
      {{left, right}, 99, {5000, 0, 640, 480}, true, 1, "moved onto no monitor: the primary"},
      {{left, right},
       12,
       {0, 0, 3840, 1080},
       true,
       1,
       "held over both by the window manager: still its own"},
      {{left, right}, 11, {0, 0, 3840, 1080}, true, 0, "over both, its own the first"},
      {{{0, 0, 1920, 1080, false, 11}, {0, 0, 1280, 1024, false, 12}},
       12,
       {0, 0, 1920, 1080},
       true,
       0,
       "two monitors over one place: the larger overlap"},
      {{left, right},
       99,
       {0, 0, 1920, 1080},
       false,
       0,
       "a name no longer listed, the window on the left"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FollowedMonitor(c.monitors, c.name, c.window, c.moved), c.followed) << c.what;
}

TEST(FollowedMonitor, NoMonitors) {
  EXPECT_EQ(FollowedMonitor({}, 12, desktop_device::Area{0, 0, 640, 480}, false), -1);
  EXPECT_EQ(FollowedMonitor({}, 12, desktop_device::Area{0, 0, 640, 480}, true), -1);
}

}  // namespace
