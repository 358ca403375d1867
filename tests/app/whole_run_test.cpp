// The whole program on the headless device, from WinMain to Escape.
#include <algorithm>
#include <cctype>

#include "fresh_process.h"
#include "headless/call_log.h"
#include "shell_state.h"
#include "win/input.h"
#include "win/messages.h"

namespace {

// Right for 20 frames, then Down for 20 with C in two of them, then nothing, and Escape from
// frame 50 on.
constexpr long kEscapeFrame = 50;
bool ScriptedKeys(int key, long frame) {
  if (frame >= kEscapeFrame) return key == VK_ESCAPE;
  if (frame < 20) return key == VK_RIGHT;
  if (frame < 40) return key == VK_DOWN || (key == 'C' && (frame == 25 || frame == 26));
  return false;
}

TEST(WholeRun, FramesThenEscapeEndsWithZeroAndTheBrushesPicture) {
  const auto child = [] {
    headless::SetKeyScript(ScriptedKeys);
    WinMainRun run = RunWinMain();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    // The frame that saw Escape ran to its end; the close request ended the loop before another.
    EXPECT_EQ(headless::FramesShown(), kEscapeFrame + 1);
    EXPECT_TRUE(headless::OpenWindows().empty());
    EXPECT_FALSE(headless::ScreenTaken()) << "the display was released";
    EXPECT_FALSE(headless::PointerVisible()) << "the pointer is not shown again";
    EXPECT_EQ(headless::NowMs(), (kEscapeFrame + 1) * 14u + 2 * 100u);

    std::vector<BYTE> shown = headless::ShownPixels();
    std::vector<BYTE> alone = BrushAlonePicture(ScriptedKeys, kEscapeFrame + 1);
    EXPECT_EQ(headless::ShownWidth(), 640);
    EXPECT_EQ(headless::ShownHeight(), 480);
    EXPECT_TRUE(shown == alone) << "the picture is what the brush alone paints for these keys";
  };
  EXPECT_TRUE(InFreshProcess(child));
}

// Every pause of a frame (the 100 ms of C before the spray, the 14 ms after it) happens with the
// screen showing the locked memory as the brush left it.
TEST(WholeRun, EveryPauseShowsTheLockedScreenMemory) {
  const auto child = [] {
    headless::SetKeyScript(ScriptedKeys);
    long pauses = 0, differing = 0;
    headless::SetPauseObserver([&](DWORD) {
      ++pauses;
      const std::vector<BYTE> shown = headless::ShownPixels();
      if (FrameBuffer == nullptr || shown.size() != 640u * 480u ||
          !std::equal(shown.begin(), shown.end(), FrameBuffer))
        ++differing;
    });
    ASSERT_EQ(RunWinMain().status, 0);
    EXPECT_EQ(pauses, kEscapeFrame + 1 + 2);
    EXPECT_EQ(differing, 0) << "pauses whose screen was not the locked memory";
  };
  EXPECT_TRUE(InFreshProcess(child));
}

TEST(WholeRun, StartUpRunsInOrderAndTheFirstFrameFollowsTheFirstEmptyPass) {
  const auto child = [] {
    headless::SetKeysDown({VK_ESCAPE});
    ASSERT_EQ(RunWinMain().status, 0);
    std::vector<std::string> names = CallNames();
    const std::vector<std::string> startUp = {
        "LoadIconA",        "LoadCursorA",      "GetStockObject",   "LoadIconA",
        "RegisterClassExA", "GetSystemMetrics", "GetSystemMetrics", "CreateWindowExA",
        "ShowCursor",       "DirectDrawCreate"};
    ASSERT_GE(names.size(), startUp.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + startUp.size()), startUp);
    EXPECT_EQ(headless::trace::Calls()[8], "ShowCursor(0)");

    // The visible window needs painting: the first pass paints it, the second finds the queue
    // empty and runs the first frame.
    long firstPeek = FindCall("PeekMessageA");
    ASSERT_GE(firstPeek, 0);
    const std::vector<std::string> firstPasses = {
        "PeekMessageA", "TranslateMessage", "DispatchMessageA",         "BeginPaint",
        "EndPaint",     "PeekMessageA",     "IDirectDrawSurface::Lock", "GetAsyncKeyState"};
    ASSERT_GE(names.size(), firstPeek + firstPasses.size());
    EXPECT_EQ(std::vector<std::string>(names.begin() + firstPeek,
                                       names.begin() + firstPeek + firstPasses.size()),
              firstPasses);
    EXPECT_EQ(headless::trace::Calls()[firstPeek + 2].find("DispatchMessageA({0x"), 0u);
    EXPECT_NE(headless::trace::Calls()[firstPeek + 2].find(", 15, 0, 0})"), std::string::npos);
  };
  EXPECT_TRUE(InFreshProcess(child));
}

TEST(WholeRun, EscapeFrameUnlocksBeforeTheCloseRequestAndQuitIsNeverDispatched) {
  const auto child = [] {
    headless::SetKeyScript([](int key, long frame) { return key == VK_ESCAPE && frame >= 3; });
    ASSERT_EQ(RunWinMain().status, 0);
    const auto& calls = headless::trace::Calls();
    std::vector<std::string> names = CallNames();

    long post = FindCall("PostMessageA");
    ASSERT_GE(post, 0);
    const std::vector<std::string> ending = {"PostMessageA",
                                             "GetAsyncKeyState",
                                             "GetAsyncKeyState",
                                             "GetAsyncKeyState",
                                             "GetAsyncKeyState",
                                             "GetAsyncKeyState",
                                             "Sleep",
                                             "IDirectDrawSurface::Unlock",
                                             "PeekMessageA",
                                             "TranslateMessage",
                                             "DispatchMessageA",
                                             "DefWindowProcA",
                                             "DestroyWindow",
                                             "PostQuitMessage",
                                             "PeekMessageA"};
    ASSERT_GE(names.size(), post + ending.size());
    EXPECT_EQ(std::vector<std::string>(names.begin() + post, names.begin() + post + ending.size()),
              ending);
    EXPECT_NE(calls[post + 10].find(", 16, 0, 0})"), std::string::npos) << "WM_CLOSE dispatched";
    EXPECT_EQ(calls[post + 13], "PostQuitMessage(0)");

    // After the quit message: only the display's release, surface first, the DirectDraw object
    // last. No message call follows, so WM_QUIT was neither translated nor dispatched.
    std::vector<std::string> rest(names.begin() + post + ending.size(), names.end());
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.front(), "IDirectDrawSurface::Release");
    EXPECT_EQ(rest.back(), "IDirectDraw::Release");
    for (const auto& name : rest) EXPECT_EQ(name.find("Message"), std::string::npos) << name;
    for (const auto& call : calls) {
      EXPECT_EQ(call.find(", 18, "), std::string::npos) << "a quit message went on: " << call;
    }
  };
  EXPECT_TRUE(InFreshProcess(child));
}

// A trace entry with long hexadecimal numbers (addresses of memory, which may differ between
// processes) written as <address>; the stand-in's short handles stay.
std::string WithoutAddresses(const std::string& call) {
  std::string out;
  for (std::size_t i = 0; i < call.size();) {
    if (call.compare(i, 2, "0x") == 0) {
      std::size_t end = i + 2;
      while (end < call.size() && std::isxdigit(static_cast<unsigned char>(call[end]))) ++end;
      if (end - i - 2 >= 9) {
        out += "<address>";
        i = end;
        continue;
      }
    }
    out += call[i++];
  }
  return out;
}

std::string TraceAndPicture() {
  std::string text;
  for (const auto& call : headless::trace::Calls()) text += WithoutAddresses(call) + "\n";
  std::vector<BYTE> pixels = headless::ShownPixels();
  text.append(pixels.begin(), pixels.end());
  return text;
}

TEST(WholeRun, CommandLineAndShowStateChangeNothing) {
  struct Start {
    std::string commandLine;
    int showState;
  };
  const Start starts[] = {{"", 10}, {"--help -x 800x600 \"a file.txt\"", 0}, {"/fullscreen", 3}};
  std::vector<std::string> results;
  for (const auto& start : starts) {
    std::string result;
    EXPECT_TRUE(InFreshProcess(
        [&start](std::string& out) {
          headless::SetKeyScript(ScriptedKeys);
          WinMainRun run = RunWinMain(start.commandLine, start.showState);
          EXPECT_EQ(run.status, 0);
          out = TraceAndPicture();
        },
        &result));
    results.push_back(result);
  }
  ASSERT_FALSE(results[0].empty());
  EXPECT_TRUE(results[1] == results[0]) << "\"" << starts[1].commandLine << "\"";
  EXPECT_TRUE(results[2] == results[0]) << "\"" << starts[2].commandLine << "\"";
}

TEST(WholeRun, DesktopCloseRequestEndsTheProgramTheSameWay) {
  const auto child = [] {
    headless::SetKeyScript([](int key, long frame) {
      if (key == VK_ESCAPE && frame == 5) headless::RequestClose();
      return false;
    });
    WinMainRun run = RunWinMain();
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(headless::FramesShown(), 6);
    EXPECT_FALSE(headless::ScreenTaken());
  };
  EXPECT_TRUE(InFreshProcess(child));
}

}  // namespace

TEST(WholeRun, TheResultIsTheQuitMessagesCode) {
  const auto child = [] {
    // A quit code other than the window's own 0, asked for from inside frame 3.
    headless::SetKeyScript([](int key, long frame) {
      static bool asked = false;
      if (frame == 3 && key == VK_ESCAPE && !asked) {
        asked = true;
        PostQuitMessage(7);
      }
      return false;
    });
    WinMainRun run = RunWinMain();
    EXPECT_EQ(run.status, 7);
    EXPECT_EQ(headless::FramesShown(), 4) << "the frame that asked ran to its end, then the loop";
    EXPECT_FALSE(headless::ScreenTaken()) << "the display was released";
  };
  EXPECT_TRUE(InFreshProcess(child));
}
