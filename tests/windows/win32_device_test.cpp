// The Win32 device's services called directly, under Wine on the 1920 x 1080 Xvfb that
// scripts/windows.sh --test starts: what it says of the desktop, how it refuses what it cannot
// do, and the frame as it lands in the window's DIB (the enlarged picture, black around it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "device.h"
#include "monitor_list.h"
#include "win/messages.h"
#include "win32_system.h"

namespace {

constexpr std::uintptr_t kWindow = 7;

platform::Device& Device() {
  return platform::CurrentDevice();
}

class Win32DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device().DesktopSize(width_, height_);
    std::string why;
    ASSERT_TRUE(Device().OpenWindow(
        {kWindow, "spray test", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, 0, 0, width_, height_}, why))
        << why;
  }
  void TearDown() override {
    Device().ReleaseScreen();
    Device().CloseWindow(kWindow);
  }
  void DrainEvents() {
    platform::DesktopEvent event;
    std::uintptr_t id;
    while (Device().NextEvent(event, id)) {
    }
  }

  int width_ = 0, height_ = 0;
};

TEST_F(Win32DeviceTest, TheDesktopIsTheMonitor) {
  EXPECT_EQ(width_, 1920);
  EXPECT_EQ(height_, 1080);
  EXPECT_NE(platform::MonitorList().find("--monitor=1  "), std::string::npos)
      << platform::MonitorList();
}

TEST_F(Win32DeviceTest, RefusesAScreenItCannotShow) {
  struct Case {
    const char* what;
    std::uintptr_t window;
    int width, height, bits;
  };
  const Case cases[] = {
      {"a window it never opened", 99, 640, 480, 8},
      {"16 bits per pixel", kWindow, 640, 480, 16},
      {"no width", kWindow, 0, 480, 8},
      {"a negative height", kWindow, 640, -1, 8},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Device().TakeScreen(c.window, c.width, c.height, c.bits, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
}

TEST_F(Win32DeviceTest, KeysOutsideTheRangeAreNeverDown) {
  for (int key : {-1, 0, 0xFF, 0x100, 100000}) EXPECT_FALSE(Device().IsKeyDown(key)) << key;
}

TEST_F(Win32DeviceTest, AFrameLandsEnlargedTwiceAndCentredInTheDib) {
  std::string why;
  ASSERT_TRUE(Device().TakeScreen(kWindow, 640, 480, 8, why)) << why;
  std::vector<BYTE> pixels(640 * 480, 0);
  pixels[0] = 1;                // the corner
  pixels[240 * 640 + 320] = 2;  // the centre
  PALETTEENTRY palette[256] = {};
  palette[1] = {255, 0, 0, 0};
  palette[2] = {0, 0, 255, 0};
  Device().Show({pixels.data(), 640, 480, 640, palette, true});
  DrainEvents();
  win32_device::DibMemory dib;
  ASSERT_TRUE(win32_device::PictureMemory(dib));
  ASSERT_EQ(dib.width, 1920);
  ASSERT_EQ(dib.height, 1080);
  auto at = [&](int x, int y) {
    return *reinterpret_cast<const std::uint32_t*>(dib.pixels + y * dib.pitch + x * 4) & 0xFFFFFF;
  };
  // 640 x 480 twice is 1280 x 960, at 320, 60.
  EXPECT_EQ(at(320, 60), 0xFF0000u);
  EXPECT_EQ(at(321, 61), 0xFF0000u);
  EXPECT_EQ(at(322, 60), 0u);
  EXPECT_EQ(at(319, 60), 0u);
  EXPECT_EQ(at(320 + 640, 60 + 480), 0x0000FFu);
  EXPECT_EQ(at(321 + 640, 61 + 480), 0x0000FFu);
  EXPECT_EQ(at(1919, 1079), 0u);
}

TEST(Win32DeviceWithoutWindows, HasNothingToSayOrClose) {
  platform::DesktopEvent event;
  std::uintptr_t id;
  EXPECT_FALSE(Device().NextEvent(event, id));
  Device().CloseWindow(12345);  // no window of that id: nothing happens
  Device().ReleaseScreen();     // no screen taken: nothing happens
  win32_device::DibMemory dib;
  EXPECT_FALSE(win32_device::PictureMemory(dib));
}

}  // namespace
