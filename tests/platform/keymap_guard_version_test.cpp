// The SDL releases whose Wayland keyboard needs the keyboard-map guards: those before 2.32.
#include <gtest/gtest.h>

#include "keymap_guard_version.h"

namespace {

TEST(KeymapGuards, OnlyAnSdlOlderThan232NeedsThem) {
  struct Case {
    SDL_version running;
    bool needed;
  };
  const Case cases[] = {
      {{2, 26, 5}, true},   {{2, 30, 12}, true}, {{2, 31, 99}, true}, {{2, 32, 0}, false},
      {{2, 32, 10}, false}, {{2, 33, 0}, false}, {{3, 0, 0}, false},  {{1, 99, 99}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(desktop_device::KeymapGuardsNeeded(c.running), c.needed)
        << int(c.running.major) << "." << int(c.running.minor) << "." << int(c.running.patch);
}

}  // namespace
