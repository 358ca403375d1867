// The whole program, measured from outside: the real spray in the X server named by DISPLAY.
//
//   spray_measure SPRAY [RUNS [SECONDS [XSERVER_PID]]]
//
// Each run starts the program with SPRAY_FRAME_LOG naming a fresh file (the SDL device appends the
// CLOCK_MONOTONIC time of every program frame shown), lets it spray with no key down for SECONDS
// after its first second, reads its peak resident memory (VmHWM) and ends it with SIGTERM, which it
// takes as a close request. The figures, one "name value" line each, are medians over the runs
// (peak memory: the largest):
//   first_frame_ms    exec to the first frame shown
//   vmhwm_mb          peak resident memory
//   private_mb        anonymous plus shared-memory pages resident after the spraying (the
//                     largest over the runs): the heap, stacks and the picture buffers
//   cpu_percent       the program's CPU (all threads) per second of spraying
//   xserver_percent   the X server's CPU over the same seconds (when its process id is given)
//   period_median_ms  the time between frames shown, pauses included; and its p99 and mean
//   period_p99_ms
//   period_mean_ms
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::vector<long long> ReadLog(const std::string& path) {
  std::vector<long long> times;
  std::ifstream in(path);
  long long t;
  while (in >> t) times.push_back(t);
  return times;
}

// The process's CPU time so far, all threads, in seconds (the scheduler's nanosecond count, not
// the 10 ms ticks of /proc/PID/stat); negative when it is gone.
double CpuSeconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  double total = 0;
  while (const dirent* task = readdir(dir)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + task->d_name + "/schedstat");
    double runNs = 0;
    if (in >> runNs) total += runNs / 1e9;
  }
  closedir(dir);
  return total;
}

double PeakResidentMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kB
  return -1;
}

// Resident anonymous and shared-memory pages (RssAnon + RssShmem), in MB.
double PrivateMb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  double kb = 0;
  while (std::getline(in, line))
    if (line.rfind("RssAnon:", 0) == 0 || line.rfind("RssShmem:", 0) == 0)
      kb += std::stod(line.substr(line.find(':') + 1));
  return kb / 1024.0;
}

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

struct Run {
  double firstFrameMs = -1, peakMb = -1, privateMb = -1, cpuPercent = -1, xPercent = -1;
  std::vector<double> periodsMs;
};

bool MeasureOnce(const char* spray, int seconds, pid_t xserver, Run& run) {
  char logPath[] = "/tmp/spray-frames.XXXXXX";
  const int fd = mkstemp(logPath);
  if (fd < 0) return false;
  close(fd);

  const long long started = NowNs();
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SPRAY_FRAME_LOG", logPath, 1);
    execl(spray, spray, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return false;

  // The first frame: its time is in the log, so polling here does not blur it.
  std::vector<long long> frames;
  for (int i = 0; i < 10000 && frames.empty(); ++i) {
    SleepMs(1);
    frames = ReadLog(logPath);
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;
  }
  bool ok = !frames.empty();
  if (ok) {
    run.firstFrameMs = static_cast<double>(frames.front() - started) / 1e6;
    SleepMs(1000);  // start-up over
    const long long from = NowNs();
    const double cpuFrom = CpuSeconds(pid), xFrom = xserver > 0 ? CpuSeconds(xserver) : -1;
    SleepMs(seconds * 1000);
    const long long to = NowNs();
    const double cpuTo = CpuSeconds(pid), xTo = xserver > 0 ? CpuSeconds(xserver) : -1;
    run.peakMb = PeakResidentMb(pid);
    run.privateMb = PrivateMb(pid);
    const double wall = static_cast<double>(to - from) / 1e9;
    run.cpuPercent = 100 * (cpuTo - cpuFrom) / wall;
    if (xserver > 0) run.xPercent = 100 * (xTo - xFrom) / wall;
    frames = ReadLog(logPath);
    for (std::size_t i = 1; i < frames.size(); ++i)
      if (frames[i - 1] >= from && frames[i] <= to)
        run.periodsMs.push_back(static_cast<double>(frames[i] - frames[i - 1]) / 1e6);
    ok = cpuFrom >= 0 && cpuTo >= 0 && !run.periodsMs.empty();
  }
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 5000 && waitpid(pid, &status, WNOHANG) == 0; ++i) SleepMs(1);
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    std::fprintf(stderr, "spray_measure: spray did not end on SIGTERM\n");
  }
  unlink(logPath);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: spray_measure SPRAY [RUNS [SECONDS [XSERVER_PID]]]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const int seconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  const pid_t xserver = argc > 4 ? static_cast<pid_t>(std::atoi(argv[4])) : 0;

  std::vector<double> first, peak, own, cpu, x, periods;
  for (int i = 0; i < runs; ++i) {
    Run run;
    if (!MeasureOnce(argv[1], seconds, xserver, run)) {
      std::fprintf(stderr, "spray_measure: run %d showed no frames (is there a display server?)\n",
                   i + 1);
      return 1;
    }
    first.push_back(run.firstFrameMs);
    peak.push_back(run.peakMb);
    own.push_back(run.privateMb);
    cpu.push_back(run.cpuPercent);
    x.push_back(run.xPercent);
    periods.insert(periods.end(), run.periodsMs.begin(), run.periodsMs.end());
  }
  double sum = 0;
  for (double p : periods) sum += p;
  std::printf("first_frame_ms %.1f\n", Quantile(first, 0.5));
  std::printf("vmhwm_mb %.1f\n", *std::max_element(peak.begin(), peak.end()));
  std::printf("private_mb %.1f\n", *std::max_element(own.begin(), own.end()));
  std::printf("cpu_percent %.2f\n", Quantile(cpu, 0.5));
  if (xserver > 0) std::printf("xserver_percent %.2f\n", Quantile(x, 0.5));
  std::printf("period_median_ms %.3f\n", Quantile(periods, 0.5));
  std::printf("period_p99_ms %.3f\n", Quantile(periods, 0.99));
  std::printf("period_mean_ms %.3f\n", sum / static_cast<double>(periods.size()));
  return 0;
}
