// The whole program on Wayland, measured from outside: the real spray on the compositor named by
// WAYLAND_DISPLAY (with DISPLAY unset), watched through its protocol stream.
//
//   wayland_measure SPRAY RUNS [--compositor PID] [--reference CLIENT]
//
// Each of RUNS runs starts spray twice. Once with WAYLAND_DEBUG=1, so that libwayland writes every
// request it sends, with the time, to stderr: a program frame is a commit after a damage of less
// than the whole buffer (the brush's box), sent when the frame reaches the compositor. From that:
//   first_frame_ms    exec to the commit of the first frame
//   period_ms         the median time between frames, over the 1.5 s after the first second (and
//   period_p99_ms     its p99)
// And once unwatched, for 3 s of spraying with no key down after its first second:
//   cpu_percent         spray's CPU (all threads) per second
//   compositor_percent  the compositor's over the same seconds (with --compositor)
//   vmhwm_mb            spray's peak resident memory
//   private_mb          spray's anonymous and shared-memory pages at the end (RssAnon + RssShmem:
//                       the heap, the stacks and the picture's buffers)
//   threads             spray's threads at the end
// And with --reference, after spray in each run, the reference client (wayland_reference) alone
// for the same 3 s after its first second (its box changed every 14 ms, as the toy's frames):
//   reference_compositor_percent  the compositor's CPU per second meanwhile
//   compositor_ratio              compositor_percent / reference_compositor_percent of the same
//                                 run (the two back to back: a load that comes and goes over the
//                                 runs moves both)
// Output: one line per figure, "name min median max" over the runs.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "process_figures.h"

namespace {

using bench::CpuSeconds;
using bench::Quantile;
using bench::StatusField;

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The clock libwayland's debug lines use: CLOCK_REALTIME in microseconds, modulo 2^32.
std::uint32_t DebugClockUs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1000u);
}

// Whether the child `pid` has not ended (it is not reaped here: a child that ended stays a zombie,
// whose CPU figures still read, until Stop waits for it).
bool Running(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

// The compositor's CPU (percent of one core) over 3 s, after the first second of `pid`: -1 when
// that process ends first.
double CompositorPercent(pid_t pid, pid_t compositor) {
  SleepMs(1000);
  const auto from = std::chrono::steady_clock::now();
  const double cpuFrom = CpuSeconds(pid), otherFrom = CpuSeconds(compositor);
  SleepMs(3000);
  const double cpuTo = CpuSeconds(pid), otherTo = CpuSeconds(compositor);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
  if (cpuFrom < 0 || cpuTo < 0 || !Running(pid)) return -1;
  return 100 * (otherTo - otherFrom) / wall;
}

pid_t Start(const char* spray, const char* debugLog) {
  const pid_t pid = fork();
  if (pid == 0) {
    unsetenv("DISPLAY");
    if (debugLog != nullptr) {
      setenv("WAYLAND_DEBUG", "1", 1);
      const int fd = open(debugLog, O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) dup2(fd, 2);
    }
    execl(spray, spray, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 5000 && waitpid(pid, &status, WNOHANG) == 0; ++i) SleepMs(1);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    std::fprintf(stderr, "wayland_measure: process %d did not end on SIGTERM\n",
                 static_cast<int>(pid));
  }
}

// The microsecond times (since exec) of the program's frames in a debug log.
std::vector<double> FrameTimesUs(const std::string& log, std::uint32_t execUs) {
  std::ifstream in(log);
  std::string line;
  std::vector<double> frames;
  bool boxDamaged = false;
  while (std::getline(in, line)) {
    unsigned ms = 0, us = 0;
    if (std::sscanf(line.c_str(), "[%u.%u]", &ms, &us) != 2) continue;
    if (line.find("-> wl_surface@") == std::string::npos) continue;
    int x = 0, y = 0;
    const std::size_t damage = line.find(".damage_buffer(");
    if (damage != std::string::npos &&
        std::sscanf(line.c_str() + damage, ".damage_buffer(%d, %d", &x, &y) == 2)
      boxDamaged = x > 0 || y > 0;  // the whole buffer is damaged from 0, 0
    if (line.find(".commit()") != std::string::npos) {
      if (boxDamaged) {
        const std::uint32_t at = static_cast<std::uint32_t>(ms) * 1000u + us;
        frames.push_back(static_cast<double>(static_cast<std::uint32_t>(at - execUs)));
      }
      boxDamaged = false;
    }
  }
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr,
                 "usage: wayland_measure SPRAY RUNS [--compositor PID] [--reference CLIENT]\n");
    return 2;
  }
  const char* spray = argv[1];
  const int runs = std::max(1, std::atoi(argv[2]));
  pid_t compositor = 0;
  const char* reference = nullptr;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--compositor") == 0)
      compositor = static_cast<pid_t>(std::atoi(argv[i + 1]));
    else if (std::strcmp(argv[i], "--reference") == 0)
      reference = argv[i + 1];
  }
  char logPath[] = "/tmp/spray-wayland-debug.XXXXXX";
  const int fd = mkstemp(logPath);
  if (fd < 0) return 1;
  close(fd);

  std::map<std::string, std::vector<double>> figures;
  for (int run = 0; run < runs; ++run) {
    const std::uint32_t execUs = DebugClockUs();
    pid_t pid = Start(spray, logPath);
    SleepMs(2500);
    Stop(pid);
    const std::vector<double> frames = FrameTimesUs(logPath, execUs);
    std::vector<double> periods;
    for (std::size_t i = 1; i < frames.size(); ++i)
      if (frames[i - 1] >= frames.front() + 1e6)
        periods.push_back((frames[i] - frames[i - 1]) / 1e3);
    if (frames.empty() || periods.empty()) {
      std::fprintf(stderr, "wayland_measure: run %d sent no frames (is WAYLAND_DISPLAY set?)\n",
                   run + 1);
      unlink(logPath);
      return 1;
    }
    figures["first_frame_ms"].push_back(frames.front() / 1e3);
    figures["period_ms"].push_back(Quantile(periods, 0.5));
    figures["period_p99_ms"].push_back(Quantile(periods, 0.99));

    pid = Start(spray, nullptr);
    SleepMs(1000);
    const auto from = std::chrono::steady_clock::now();
    const double cpuFrom = CpuSeconds(pid), otherFrom = compositor > 0 ? CpuSeconds(compositor) : 0;
    SleepMs(3000);
    const double cpuTo = CpuSeconds(pid), otherTo = compositor > 0 ? CpuSeconds(compositor) : 0;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    figures["cpu_percent"].push_back(100 * (cpuTo - cpuFrom) / wall);
    const double compositorPercent = 100 * (otherTo - otherFrom) / wall;
    if (compositor > 0) figures["compositor_percent"].push_back(compositorPercent);
    figures["vmhwm_mb"].push_back(StatusField(pid, "VmHWM") / 1024);
    figures["private_mb"].push_back((StatusField(pid, "RssAnon") + StatusField(pid, "RssShmem")) /
                                    1024);
    figures["threads"].push_back(StatusField(pid, "Threads"));
    const bool ran = Running(pid);
    Stop(pid);
    if (cpuFrom < 0 || cpuTo < 0 || !ran) {
      std::fprintf(stderr, "wayland_measure: spray ended during run %d\n", run + 1);
      unlink(logPath);
      return 1;
    }
    if (reference != nullptr && compositor > 0) {
      pid = Start(reference, nullptr);
      const double percent = CompositorPercent(pid, compositor);
      Stop(pid);
      if (percent < 0) {
        std::fprintf(stderr, "wayland_measure: the reference client ended during run %d\n",
                     run + 1);
        unlink(logPath);
        return 1;
      }
      figures["reference_compositor_percent"].push_back(percent);
      if (percent > 0) figures["compositor_ratio"].push_back(compositorPercent / percent);
    }
  }
  unlink(logPath);
  for (const auto& [name, values] : figures)
    std::printf("%s %.3f %.3f %.3f\n", name.c_str(), Quantile(values, 0), Quantile(values, 0.5),
                Quantile(values, 1));
  return 0;
}
