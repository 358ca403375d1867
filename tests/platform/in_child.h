// Running a piece of a test in a child process, for what would end or change the test process
// itself (a signal's default action, a resource limit, a seccomp filter).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace in_child {

// Runs `body` in a child, which is ended by SIGALRM after 10 s at most; the result is the
// child's exit status (body's result, 0 when all is well), or 128 + the signal that ended it.
inline int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(10);
    _exit(body());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

}  // namespace in_child
