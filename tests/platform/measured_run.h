// A program run from outside, measured as the kernel counts it: its largest resident memory
// (wait4's rusage) and its time from start to end, through peak_rss (peak_rss.cpp), which runs
// it from a small process of its own. For the tests and the benchmark of what a replay costs.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace measured_run {

struct Run {
  int exitCode = -1;  // -1: ended by a signal
  long peakKilobytes = 0;
  double seconds = 0;
  std::string err;  // what it wrote on stderr
};

// Runs `program` with `arguments` through the peak_rss program `peakRss`, its stdin and stdout
// on /dev/null and its stderr into the file `errPath`, and waits for its end.
inline Run Measure(const std::string& peakRss, const std::string& program,
                   const std::vector<std::string>& arguments, const std::string& errPath) {
  const std::string figuresPath = errPath + ".figures";
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err, 2);
    std::vector<char*> argv{const_cast<char*>(peakRss.c_str()),
                            const_cast<char*>(figuresPath.c_str()),
                            const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(peakRss.c_str(), argv.data());
    _exit(127);
  }
  Run run;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return run;
  std::ifstream figures(figuresPath);
  figures >> run.exitCode >> run.peakKilobytes >> run.seconds;
  std::ifstream in(errPath);
  std::ostringstream text;
  text << in.rdbuf();
  run.err = text.str();
  return run;
}

}  // namespace measured_run
