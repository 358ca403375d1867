// The process's own state at start: the standard descriptors, the signals of failing writes and
// the signals that end the program.
//
// A program started with a standard descriptor closed (`spray 2>&-`, or by a launcher that
// closes them) would hand that number to the next file it opens, typically the display
// connection, and its messages would then be written into that file. Writes that fail are to
// return an error: a closed pipe on stderr (`spray 2>&1 | head -1`) or a file-size limit
// (`ulimit -f`) would otherwise end the process by SIGPIPE or SIGXFSZ, with the picture lost or
// half a file left behind. A closed terminal (SIGHUP) or Ctrl+\ (SIGQUIT) ends the program as
// SIGTERM does, with its usual end, instead of killing it in the middle of a save.
#include "process_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace platform {
namespace {

bool IsClosed(int fd) {
  return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

// Opens /dev/null on `fd`, which is closed. The lower standard descriptors are open by now, so
// open() gives this number; dup2 covers a descriptor opened in between all the same.
void OpenOnDevNull(int fd) {
  int opened;
  do {
    opened = open("/dev/null", O_RDWR);
  } while (opened == -1 && errno == EINTR);
  if (opened == -1 || opened == fd) return;  // without /dev/null there is nothing better to do
  if (IsClosed(fd)) dup2(opened, fd);
  close(opened);
}

void Ignore(int signalNumber) {
  struct sigaction action {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

// SIGHUP and SIGQUIT taken as SIGTERM: whatever SIGTERM does at the moment (the device's way to
// end the program, which lets a save that runs finish first) happens. raise() is safe in a
// signal handler, and leaves errno as it was here.
void AsTerminate(int) {
  const int savedErrno = errno;
  raise(SIGTERM);
  errno = savedErrno;
}

// Unless the process was started with the signal ignored (nohup ignores SIGHUP; a shell ignores
// SIGQUIT for a job in the background): that choice of the starter stays.
void EndLikeTerminate(int signalNumber) {
  struct sigaction current {};
  if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = AsTerminate;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void SetUpProcess() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (IsClosed(fd)) OpenOnDevNull(fd);
  Ignore(SIGPIPE);
  Ignore(SIGXFSZ);
  EndLikeTerminate(SIGHUP);
  EndLikeTerminate(SIGQUIT);
}

}  // namespace platform
