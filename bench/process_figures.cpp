/*
 * Reads a process's figures as text from /proc and picks quantiles out of sorted samples.
 */
#include "process_figures.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

namespace bench {

double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return -1;
  std::sort(values.begin(), values.end());
  // Adding 0.5 before the cut rounds to the nearest index: 4 values at q 0.5 give 0.5 * 3 + 0.5 =
  // 2, the third smallest.
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

double CpuSeconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  double total = 0;
  while (const dirent* task = readdir(dir)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream in(tasks + "/" + task->d_name + "/schedstat");
    double runNs = 0;
    // A thread that ended after being listed has no file to read and adds nothing.
    if (in >> runNs) total += runNs / 1e9;
  }
  closedir(dir);
  return total;
}

double StatusField(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::size_t length = std::strlen(name);
  // The colon test keeps a name from matching a longer field that starts with it; stod stops
  // before the unit.
  while (std::getline(in, line))
    if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
      return std::stod(line.substr(length + 1));
  return -1;
}

}  // namespace bench
