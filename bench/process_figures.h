// What the whole-program measurements read about a running process from /proc, and the quantile
// of a set of figures; shared by the X11 and the Wayland measurement.
#pragma once

#include <sys/types.h>

#include <vector>

namespace bench {

// The q-quantile (0 to 1) of the values, nearest rank; -1 when there are none.
double Quantile(std::vector<double> values, double q);

// The process's CPU time so far, all threads, in seconds (the scheduler's nanosecond count);
// negative when it is gone.
double CpuSeconds(pid_t pid);

// A /proc/PID/status field in kB (or a plain count); -1 when missing.
double StatusField(pid_t pid, const char* name);

}  // namespace bench
