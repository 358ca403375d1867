// A question asked in a child process, answered through a pipe; see child_answer.h.
#include "child_answer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

// Forks a child that runs ask and writes its text into a pipe, while the parent gathers the chunks
// and takes end of file as the end of the answer. A timeout or a read error leaves answered false
// and text empty, even if part had arrived.
ChildAnswer AskInAChild(const std::function<std::string()>& ask, int ms) {
  ChildAnswer answer;
  std::fflush(nullptr);
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return answer;
  const pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return answer;
  }
  if (child == 0) {
    close(ends[0]);
    const std::string text = ask();
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(ends[1], text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    _exit(0);
  }
  answer.started = true;
  // While the parent held its own write end, read could never report end of file.
  close(ends[1]);
  constexpr int kStepMs = 50;
  for (int waited = 0; waited < ms;) {
    pollfd ready{ends[0], POLLIN, 0};
    const int r = poll(&ready, 1, kStepMs);
    if (r < 0 && errno != EINTR) break;
    if (r <= 0) {
      waited += kStepMs;
      continue;
    }
    char chunk[4096];
    const ssize_t n = read(ends[0], chunk, sizeof chunk);
    if (n <= 0) {
      answer.answered = n == 0;  // the child ended its answer
      break;
    }
    answer.text.append(chunk, static_cast<std::size_t>(n));
  }
  close(ends[0]);
  // The kill comes before waitpid, which would otherwise block on a child still stuck in ask.
  if (!answer.answered) kill(child, SIGKILL);
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (!answer.answered) answer.text.clear();
  return answer;
}

}  // namespace platform
