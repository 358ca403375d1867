// peak_rss FIGURES PROGRAM [ARGUMENT...]: runs the program and writes into the file FIGURES its
// exit code (-1 when a signal ended it), its largest resident memory in KiB and its run time in
// seconds, as "EXIT KIB SECONDS". The program's memory is taken from wait4 here, in a process of
// its own that is small: a child's high-water mark starts from the memory of the process it was
// forked from (and exec keeps it), so a test or a benchmark that measured its own child would
// count its own memory too.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: peak_rss FIGURES PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return 1;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::FILE* figures = std::fopen(argv[1], "w");
  if (figures == nullptr) return 1;
  std::fprintf(figures, "%d %ld %.6f\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1,
               usage.ru_maxrss, seconds);
  return std::fclose(figures) == 0 ? 0 : 1;
}
