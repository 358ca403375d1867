// The process set-up at start: closed standard descriptors end up on /dev/null, and writes that
// would raise SIGPIPE or SIGXFSZ fail with an error instead. Each case runs in a child process,
// since it closes descriptors and changes signal dispositions and limits.
#include "process_setup.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "in_child.h"

namespace {

using in_child::InChild;

bool IsDevNull(int fd) {
  struct stat of {
  }, null{};
  return fstat(fd, &of) == 0 && stat("/dev/null", &null) == 0 && S_ISCHR(of.st_mode) &&
         of.st_rdev == null.st_rdev;
}

struct ClosedCase {
  const char* name;
  std::vector<int> closed;
};

void PrintTo(const ClosedCase& c, std::ostream* out) {
  *out << c.name;
}

class ClosedDescriptors : public ::testing::TestWithParam<ClosedCase> {};

// Every closed one of 0, 1 and 2 is /dev/null afterwards, usable both ways, the open ones are
// left as they were, and the next file opened gets a number above them.
TEST_P(ClosedDescriptors, AreOpenedOnDevNull) {
  const std::vector<int> closed = GetParam().closed;
  const int status = InChild([&closed] {
    const int keep = open("/dev/zero", O_RDONLY);  // the open ones: all /dev/zero
    for (int fd = 0; fd <= 2; ++fd) dup2(keep, fd);
    close(keep);
    for (int fd : closed) close(fd);
    platform::SetUpProcess();
    for (int fd = 0; fd <= 2; ++fd) {
      bool wasClosed = false;
      for (int c : closed) wasClosed = wasClosed || c == fd;
      if (wasClosed != IsDevNull(fd)) return 10 + fd;
      if (wasClosed && (write(fd, "x", 1) != 1 || (fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDWR))
        return 20 + fd;
    }
    const int next = open("/dev/null", O_RDONLY);
    return next > 2 ? 0 : 30;
  });
  EXPECT_EQ(status, 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Standard, ClosedDescriptors,
                         ::testing::Values(ClosedCase{"none", {}}, ClosedCase{"stdin", {0}},
                                           ClosedCase{"stdout", {1}}, ClosedCase{"stderr", {2}},
                                           ClosedCase{"stdin_and_stderr", {0, 2}},
                                           ClosedCase{"all", {0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FailingWrites, ToAPipeWithNoReaderFailWithEpipe) {
  const int status = InChild([] {
    platform::SetUpProcess();
    int ends[2];
    if (pipe(ends) != 0) return 10;
    close(ends[0]);
    return write(ends[1], "x", 1) == -1 && errno == EPIPE ? 0 : 11;
  });
  EXPECT_EQ(status, 0) << "128 + " << SIGPIPE << " is death by SIGPIPE";
}

TEST(FailingWrites, PastTheFileSizeLimitFailWithEfbig) {
  const std::string path = ::testing::TempDir() + "/process_setup_limit";
  const int status = InChild([&path] {
    platform::SetUpProcess();
    const rlimit limit{4, 4};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return 11;
    const bool partial = write(fd, "12345678", 8) == 4;  // up to the limit
    const bool refused = write(fd, "9", 1) == -1 && errno == EFBIG;
    return partial && refused ? 0 : 12;
  });
  unlink(path.c_str());
  EXPECT_EQ(status, 0) << "128 + " << SIGXFSZ << " is death by SIGXFSZ";
}

volatile sig_atomic_t terminateSeen = 0;
void SeeTerminate(int) {
  terminateSeen = 1;
}

struct EndingCase {
  int signalNumber;
  bool ignoredAtStart;  // as nohup (SIGHUP) or a shell's background job (SIGQUIT) starts it
};

// SIGHUP and SIGQUIT do what SIGTERM does at the time they come (here: a handler, as the SDL
// device has), so the process goes on to its usual end; started ignored, they stay ignored.
TEST(EndingSignals, HangUpAndQuitDoWhatTerminateDoes) {
  const EndingCase cases[] = {{SIGHUP, false}, {SIGQUIT, false}, {SIGHUP, true}, {SIGQUIT, true}};
  for (const EndingCase& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signalNumber)) + (c.ignoredAtStart ? ", ignored" : ""));
    const int status = InChild([&c] {
      rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      if (c.ignoredAtStart) std::signal(c.signalNumber, SIG_IGN);
      platform::SetUpProcess();
      std::signal(SIGTERM, SeeTerminate);
      errno = EDOM;
      raise(c.signalNumber);
      if (errno != EDOM) return 20;  // the handler kept errno
      return terminateSeen == (c.ignoredAtStart ? 0 : 1) ? 0 : 21;
    });
    EXPECT_EQ(status, 0);
  }
  // With SIGTERM at its default, the signal ends the process as SIGTERM would.
  const int status = InChild([] {
    platform::SetUpProcess();
    raise(SIGHUP);
    return 0;
  });
  EXPECT_EQ(status, 128 + SIGTERM);
}

}  // namespace
