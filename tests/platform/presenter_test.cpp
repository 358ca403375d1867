// The presenter on memory of its own: what each frame converts and sends. A frame converts its
// changed box and nothing else; a change of colours, new memory or an expose draws everything.
#include "presenter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "sharp_fit.h"

namespace {

using picture::Box;
using picture::PixelMemory;
using picture::Rect;
using platform::PictureScaling;

using Rects = std::vector<Rect>;

constexpr std::uint32_t kUnwritten = 0xDEADBEEF;  // what the presenter never writes
constexpr picture::ChannelMasks kMasks{0xFF0000, 0xFF00, 0xFF};

// A window's memory of 4-byte pixels; every send is noted (all of it as the memory's rectangle).
class MemoryOutput final : public picture::Output {
 public:
  MemoryOutput(int width, int height, picture::ChannelMasks masks = kMasks)
      : width_(width),
        height_(height),
        masks_(masks),
        pixels_(static_cast<std::size_t>(width) * height) {
    Unwrite();
  }

  bool Memory(PixelMemory& memory, bool& fresh) override {
    if (!available) return false;
    memory = PixelMemory{
        reinterpret_cast<std::uint8_t*>(pixels_.data()), width_ * 4, width_, height_, 4, masks_};
    fresh = freshNext;
    freshNext = false;
    return true;
  }
  void Send(const Rect* rects, int count) override {
    if (count == 0) sent.push_back(Rect{0, 0, width_, height_});
    for (int i = 0; i < count; ++i) sent.push_back(rects[i]);
  }

  void Unwrite() {
    pixels_.assign(pixels_.size(), kUnwritten);
    sent.clear();
  }
  std::uint32_t At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  bool available = true;
  bool freshNext = false;
  std::vector<Rect> sent;

 private:
  int width_, height_;
  picture::ChannelMasks masks_;
  std::vector<std::uint32_t> pixels_;
};

// The program's primary surface: indices and a palette of distinct colours.
struct Surface {
  static constexpr int kWidth = 64, kHeight = 48;
  std::array<BYTE, kWidth * kHeight> indices{};
  std::array<PALETTEENTRY, 256> palette{};
  Surface() {
    for (int i = 0; i < 256; ++i)
      palette[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), BYTE(i / 2 + 1), 0};
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) At(x, y) = BYTE((x + 3 * y) % 200 + 1);
  }
  BYTE& At(int x, int y) { return indices[y * kWidth + x]; }
  platform::Frame Frame() const {
    return platform::Frame{indices.data(), kWidth, kHeight, kWidth, palette.data(), true};
  }
  std::uint32_t ValueAt(int x, int y) const {
    const PALETTEENTRY& c = palette[indices[y * kWidth + x]];
    return picture::PixelValue(kMasks, c.peRed, c.peGreen, c.peBlue);
  }
};

bool Inside(const Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// A whole factor: 64 x 48 three times on 200 x 150, at (4, 3), black around.
constexpr int kFactor = 3, kLeft = 4, kTop = 3;
constexpr Rect kPictureArea{kLeft, kTop, 64 * kFactor, 48 * kFactor};

// Whether every pixel of the memory in `area` shows the surface (black around the picture), and
// every pixel outside it is as the presenter never wrote it.
::testing::AssertionResult ShowsOnlyIn(const MemoryOutput& out, const Surface& surface,
                                       const Rect& area) {
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      std::uint32_t expected = kUnwritten;
      if (Inside(area, x, y))
        expected = Inside(kPictureArea, x, y)
                       ? surface.ValueAt((x - kLeft) / kFactor, (y - kTop) / kFactor)
                       : 0;
      if (out.At(x, y) != expected)
        return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " is 0x" << std::hex
                                             << out.At(x, y) << ", not 0x" << expected;
    }
  return ::testing::AssertionSuccess();
}

// The output rectangle that shows picture box `b` in the whole-factor layout.
Rect Enlarged(const Box& b) {
  return Rect{kLeft + b.x0 * kFactor, kTop + b.y0 * kFactor, (b.x1 - b.x0) * kFactor,
              (b.y1 - b.y0) * kFactor};
}

class PresenterTest : public ::testing::Test {
 protected:
  // The first frame drawn (all of it), and the memory then marked as never written.
  void SetUp() override {
    presenter_.Start(Surface::kWidth, Surface::kHeight);
    presenter_.Show(surface_.Frame(), out_);
    ASSERT_EQ(out_.sent, (Rects{Rect{0, 0, 200, 150}}));
    EXPECT_TRUE(ShowsOnlyIn(out_, surface_, Rect{0, 0, 200, 150}));
    ASSERT_EQ(presenter_.Layout().x, kLeft);
    ASSERT_EQ(presenter_.Layout().width, 64 * kFactor);
    out_.Unwrite();
  }

  picture::Presenter presenter_;
  MemoryOutput out_{200, 150};
  Surface surface_;
};

// A frame converts and sends its changed box and not one pixel more, wherever the box lies.
TEST_F(PresenterTest, AFrameConvertsOnlyItsChangedBox) {
  struct Case {
    std::string name;
    std::vector<std::array<int, 2>> changed;
    Box box;
  };
  const Case cases[] = {
      {"top-left corner", {{0, 0}}, {0, 0, 1, 1}},
      {"top-right corner", {{63, 0}}, {63, 0, 64, 1}},
      {"bottom-left corner", {{0, 47}}, {0, 47, 1, 48}},
      {"bottom-right corner", {{63, 47}}, {63, 47, 64, 48}},
      {"top edge", {{30, 0}}, {30, 0, 31, 1}},
      {"bottom edge", {{30, 47}}, {30, 47, 31, 48}},
      {"left edge", {{0, 20}}, {0, 20, 1, 21}},
      {"right edge", {{63, 20}}, {63, 20, 64, 21}},
      {"the brush's 8 x 8 box", {{20, 10}, {27, 17}, {22, 13}}, {20, 10, 28, 18}},
      {"the box of two changes", {{5, 40}, {50, 2}}, {5, 2, 51, 41}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [x, y] : c.changed) surface_.At(x, y) = BYTE(surface_.At(x, y) + 17);
    presenter_.Show(surface_.Frame(), out_);
    EXPECT_EQ(presenter_.LastChange(), c.box);
    EXPECT_EQ(out_.sent, (Rects{Enlarged(c.box)}));
    EXPECT_TRUE(ShowsOnlyIn(out_, surface_, Enlarged(c.box)));
    out_.Unwrite();
  }
}

TEST_F(PresenterTest, AnUnchangedFrameConvertsAndSendsNothing) {
  presenter_.Show(surface_.Frame(), out_);
  EXPECT_TRUE(presenter_.LastChange().Empty());
  EXPECT_TRUE(out_.sent.empty());
  EXPECT_TRUE(ShowsOnlyIn(out_, surface_, Rect{}));
}

TEST_F(PresenterTest, AChangeOfColoursDrawsEverythingInTheNewColours) {
  surface_.palette[surface_.At(10, 10)].peRed ^= 0x80;
  presenter_.Show(surface_.Frame(), out_);
  EXPECT_EQ(out_.sent, (Rects{Rect{0, 0, 200, 150}}));
  EXPECT_TRUE(ShowsOnlyIn(out_, surface_, Rect{0, 0, 200, 150}));
  out_.Unwrite();
  surface_.palette[surface_.At(10, 10)].peFlags = 0x01;  // flags are no colour
  presenter_.Show(surface_.Frame(), out_);
  EXPECT_TRUE(out_.sent.empty());
}

TEST_F(PresenterTest, AnExposedWindowIsDrawnWholeFromTheShadow) {
  surface_.At(7, 7) = 99;
  presenter_.Show(surface_.Frame(), out_);
  out_.Unwrite();
  presenter_.RedrawAll(out_);
  EXPECT_EQ(out_.sent, (Rects{Rect{0, 0, 200, 150}}));
  EXPECT_TRUE(ShowsOnlyIn(out_, surface_, Rect{0, 0, 200, 150}));
  out_.Unwrite();
  presenter_.Show(surface_.Frame(), out_);  // and then the frames go on as before
  EXPECT_TRUE(out_.sent.empty());
}

// New memory or memory forgotten: the next frame draws everything.
TEST_F(PresenterTest, MemoryOfUnknownPixelsIsDrawnWhole) {
  const std::vector<std::pair<std::string, void (*)(picture::Presenter&, MemoryOutput&)>> ways = {
      {"fresh memory", [](picture::Presenter&, MemoryOutput& out) { out.freshNext = true; }},
      {"memory forgotten", [](picture::Presenter& p, MemoryOutput&) { p.ForgetMemory(); }},
  };
  for (const auto& [name, make] : ways) {
    SCOPED_TRACE(name);
    make(presenter_, out_);
    surface_.At(2, 2) = BYTE(surface_.At(2, 2) + 1);
    presenter_.Show(surface_.Frame(), out_);
    EXPECT_EQ(out_.sent, (Rects{Rect{0, 0, 200, 150}}));
    EXPECT_TRUE(ShowsOnlyIn(out_, surface_, Rect{0, 0, 200, 150}));
    out_.Unwrite();
  }
}

// Frames that found no memory (a compositor holding every buffer) go out with the next frame that
// has some, as the one box around all their changes, never as a whole redraw; new colours among
// them draw everything, in those colours.
TEST_F(PresenterTest, FramesWithoutMemoryGoOutWithTheNextAsOneBox) {
  out_.available = false;
  surface_.At(5, 5) = BYTE(surface_.At(5, 5) + 1);
  presenter_.Show(surface_.Frame(), out_);
  surface_.At(20, 30) = BYTE(surface_.At(20, 30) + 1);
  presenter_.Show(surface_.Frame(), out_);
  EXPECT_TRUE(out_.sent.empty());
  out_.available = true;
  surface_.At(40, 10) = BYTE(surface_.At(40, 10) + 1);
  presenter_.Show(surface_.Frame(), out_);
  EXPECT_EQ(out_.sent, (Rects{Enlarged(Box{5, 5, 41, 31})}));
  EXPECT_TRUE(ShowsOnlyIn(out_, surface_, Enlarged(Box{5, 5, 41, 31})));
  out_.Unwrite();
  presenter_.Show(surface_.Frame(), out_);  // sent once only
  EXPECT_TRUE(out_.sent.empty());

  out_.available = false;
  surface_.palette[surface_.At(10, 10)].peGreen ^= 0x40;
  presenter_.Show(surface_.Frame(), out_);
  out_.available = true;
  presenter_.Show(surface_.Frame(), out_);
  EXPECT_EQ(out_.sent, (Rects{Rect{0, 0, 200, 150}}));
  EXPECT_TRUE(ShowsOnlyIn(out_, surface_, Rect{0, 0, 200, 150}));
}

TEST(Presenter, MemoryOfAnotherSizeLaysThePictureOutAgain) {
  picture::Presenter presenter;
  Surface surface;
  presenter.Start(Surface::kWidth, Surface::kHeight);
  MemoryOutput small(200, 150), large(400, 300);
  presenter.Show(surface.Frame(), small);
  large.freshNext = false;  // the same memory, as far as the output knows, only larger
  surface.At(0, 0) = 5;
  presenter.Show(surface.Frame(), large);
  EXPECT_EQ(presenter.Layout().width, 64 * 6);
  EXPECT_EQ(large.sent, (Rects{Rect{0, 0, 400, 300}}));
  EXPECT_EQ(large.At(8, 6), surface.ValueAt(0, 0));
  EXPECT_EQ(large.At(7, 6), 0u) << "black around the picture";
}

// A fit that is no whole factor blends block edges: a change converts the output pixels its
// picture pixels touch, edges shared with the neighbours included, and nothing else.
TEST(Presenter, ASharpFitConvertsOnlyWhatTheChangedBoxTouches) {
  picture::Presenter presenter;
  presenter.ScaleAs(PictureScaling::kFit, 1);
  Surface surface;
  presenter.Start(Surface::kWidth, Surface::kHeight);
  MemoryOutput out(100, 75);  // 64 x 48 enlarged 1.5625 times, whole
  presenter.Show(surface.Frame(), out);
  ASSERT_TRUE(presenter.Layout().blended);
  ASSERT_EQ(presenter.Layout().width, 100);
  for (const auto& [x, y] : std::vector<std::array<int, 2>>{{0, 0}, {63, 47}, {31, 16}}) {
    SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
    out.Unwrite();
    surface.At(x, y) = BYTE(surface.At(x, y) + 9);
    presenter.Show(surface.Frame(), out);
    const int ox0 = picture::FirstTouching(x, 64, 100);
    const int ox1 = std::min(picture::FirstOutputOf(x + 1, 64, 100), 100);
    const int oy0 = picture::FirstTouching(y, 48, 75);
    const int oy1 = std::min(picture::FirstOutputOf(y + 1, 48, 75), 75);
    const Rect touched{ox0, oy0, ox1 - ox0, oy1 - oy0};
    ASSERT_EQ(out.sent, (Rects{touched}));
    for (int oy = 0; oy < 75; ++oy)
      for (int ox = 0; ox < 100; ++ox)
        if (!Inside(touched, ox, oy)) {
          ASSERT_EQ(out.At(ox, oy), kUnwritten) << ox << ", " << oy;
        }
    // Inside a block, away from its edges, the pixel is the colour itself.
    const int mx = picture::FirstOutputOf(x, 64, 100), my = picture::FirstOutputOf(y, 48, 75);
    EXPECT_EQ(out.At(mx, my), surface.ValueAt(x, y));
  }
}

// Memory with an alpha channel (a Wayland ARGB8888 buffer) is opaque everywhere: a see-through
// black bar or dot would show what lies behind the window.
TEST(Presenter, MemoryWithAlphaIsOpaqueEverywhere) {
  constexpr picture::ChannelMasks kArgb{0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  const struct {
    const char* what;
    PictureScaling scaling;
    int width, height;
  } cases[] = {
      {"a whole factor with bars", PictureScaling::kLargestWhole, 210, 160},
      {"a sharp fit with bars", PictureScaling::kFit, 150, 75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    picture::Presenter presenter;
    presenter.ScaleAs(c.scaling, 1);
    Surface surface;
    surface.At(0, 0) = 0;  // black
    presenter.Start(Surface::kWidth, Surface::kHeight);
    MemoryOutput out(c.width, c.height, kArgb);
    presenter.Show(surface.Frame(), out);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        ASSERT_EQ(out.At(x, y) >> 24, 0xFFu)
            << x << ", " << y << ": 0x" << std::hex << out.At(x, y);
  }
}

// Memory that holds only part of a window (PixelMemory::held): a Wayland picture buffer whose
// black bars are the window's backdrop. Every send is noted, in the window's coordinates.
class PartOutput final : public picture::Output {
 public:
  PartOutput(int width, int height, const Rect& held)
      : width_(width),
        height_(height),
        held_(held),
        pixels_(static_cast<std::size_t>(held.w) * held.h, kUnwritten) {}

  bool Memory(PixelMemory& memory, bool& fresh) override {
    memory = PixelMemory{reinterpret_cast<std::uint8_t*>(pixels_.data()),
                         held_.w * 4,
                         width_,
                         height_,
                         4,
                         kMasks,
                         held_};
    fresh = false;
    return true;
  }
  void Send(const Rect* rects, int count) override {
    if (count == 0) sent.push_back(Rect{0, 0, width_, height_});
    for (int i = 0; i < count; ++i) sent.push_back(rects[i]);
  }
  std::uint32_t At(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y - held_.y) * held_.w + (x - held_.x)];
  }

  Rects sent;

 private:
  int width_, height_;
  Rect held_;
  std::vector<std::uint32_t> pixels_;
};

// Memory that holds only the part of the window around the picture shows there what memory of the
// whole window shows, first frame and changed boxes alike, sends the same rectangles, and is
// written nowhere else (the sanitized build catches a write past it).
TEST(Presenter, MemoryOfPartOfTheWindowShowsWhatTheWholeWindowWould) {
  const struct {
    const char* what;
    PictureScaling scaling;
    int width, height;
    Rect held;  // around the picture's layout on width x height
  } cases[] = {
      {"a whole factor, held exactly", PictureScaling::kLargestWhole, 200, 150, {4, 3, 192, 144}},
      {"a whole factor, a margin of bars",
       PictureScaling::kLargestWhole,
       200,
       150,
       {2, 0, 196, 148}},
      {"a sharp fit, held exactly", PictureScaling::kFit, 150, 75, {25, 0, 100, 75}},
      {"a sharp fit, a margin of bars", PictureScaling::kFit, 150, 75, {24, 0, 102, 75}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    picture::Presenter part, whole;
    part.ScaleAs(c.scaling, 1);
    whole.ScaleAs(c.scaling, 1);
    Surface surface;
    MemoryOutput all(c.width, c.height);
    PartOutput held(c.width, c.height, c.held);
    const auto expectSame = [&](const char* when) {
      SCOPED_TRACE(when);
      ASSERT_EQ(held.sent, all.sent);
      for (int y = c.held.y; y < c.held.y + c.held.h; ++y)
        for (int x = c.held.x; x < c.held.x + c.held.w; ++x)
          ASSERT_EQ(held.At(x, y), all.At(x, y)) << x << ", " << y;
    };
    whole.Show(surface.Frame(), all);
    part.Show(surface.Frame(), held);
    ASSERT_TRUE(Inside(c.held, part.Layout().x, part.Layout().y));
    expectSame("the first frame");
    for (const auto& [x, y] :
         std::vector<std::array<int, 2>>{{0, 0}, {63, 47}, {63, 0}, {20, 30}}) {
      surface.At(x, y) = BYTE(surface.At(x, y) + 7);
      all.sent.clear();
      held.sent.clear();
      whole.Show(surface.Frame(), all);
      part.Show(surface.Frame(), held);
      expectSame(("a change at " + std::to_string(x) + ", " + std::to_string(y)).c_str());
    }
    all.sent.clear();
    held.sent.clear();
    whole.RedrawAll(all);
    part.RedrawAll(held);
    expectSame("redrawn whole");
  }
}

}  // namespace
