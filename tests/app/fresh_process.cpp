#include "fresh_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "app_frame.h"
#include "brush_state.h"
#include "headless/call_log.h"
#include "random_source.h"
#include "shell_state.h"
#include "win/kernel.h"

namespace {

constexpr unsigned kChildSeconds = 15;  // well inside the test's own timeout

std::string ReadAll(std::FILE* file) {
  std::string text;
  std::fflush(file);
  std::fseek(file, 0, SEEK_SET);
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, n);
  return text;
}

}  // namespace

::testing::AssertionResult InFreshProcess(const std::function<void(std::string&)>& body,
                                          std::string* payload) {
  std::FILE* channel = std::tmpfile();
  if (channel == nullptr) return ::testing::AssertionFailure() << "no temporary file";
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) {
    std::fclose(channel);
    return ::testing::AssertionFailure() << "fork failed: " << std::strerror(errno);
  }
  if (child == 0) {
    alarm(kChildSeconds);
    headless::Reset();
    std::string out;
    body(out);
    std::fwrite(out.data(), 1, out.size(), channel);
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (payload != nullptr) *payload = ReadAll(channel);
  std::fclose(channel);
  if (WIFSIGNALED(status))
    return ::testing::AssertionFailure() << "the child was ended by signal " << WTERMSIG(status)
                                         << (WTERMSIG(status) == SIGALRM ? " (it hung)" : "");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return ::testing::AssertionFailure() << "the child's checks failed (see above)";
  return ::testing::AssertionSuccess();
}

WinMainRun RunWinMain(const std::string& commandLine, int showState) {
  std::FILE* errors = std::tmpfile();
  std::fflush(stderr);
  const int savedStderr = dup(STDERR_FILENO);
  dup2(fileno(errors), STDERR_FILENO);

  std::string line = commandLine;
  HINSTANCE self = GetModuleHandleA(nullptr);  // as the start-up code asks, before the trace
  headless::trace::Enable(true);
  const int status = WinMain(self, nullptr, line.data(), showState);
  headless::trace::Enable(false);

  std::fflush(stderr);
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  WinMainRun run{status, ReadAll(errors)};
  std::fclose(errors);
  return run;
}

long FindCall(const std::string& prefix, long from) {
  const auto& calls = headless::trace::Calls();
  for (long i = from < 0 ? 0 : from; i < static_cast<long>(calls.size()); ++i)
    if (calls[i].rfind(prefix, 0) == 0) return i;
  return -1;
}

std::vector<BYTE> BrushAlonePicture(const headless::KeyScript& keys, long frames) {
  Brush = BrushState{320, 240, 0};
  RandomState = 1;
  std::vector<BYTE> pixels(640 * 480, 0);
  FrameBuffer = pixels.data();
  long frame = 0;
  headless::SetKeyScript([&](int key, long) { return keys(key, frame); });
  for (; frame < frames; ++frame) AppFrame();
  FrameBuffer = nullptr;
  return pixels;
}
