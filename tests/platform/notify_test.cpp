// Desktop notifications (notify.h) against a real dbus-daemon on a session bus of the test's
// own: with a stand-in notification service (stand_in_notifications.py) the notification reaches
// it as sent; with none, nothing is sent and nothing is started, though the bus could activate a
// service for the name (its service file would leave a mark); with no bus, a refusing address or
// a bus that never answers, it gives up within a moment.
#include "notify.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A program started with its stdout on a pipe, read a line at a time; stopped when it goes.
class Child {
 public:
  // `errFile`: where its stderr goes (the test's own stderr when empty).
  explicit Child(const std::vector<std::string>& words, const std::string& errFile = "") {
    int ends[2];
    if (pipe(ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(ends[1], 1);
      if (!errFile.empty()) {
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (err >= 0) dup2(err, 2);
      }
      close(ends[0]);
      close(ends[1]);
      std::vector<char*> argv;
      for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(ends[1]);
    out_ = ends[0];
  }
  ~Child() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The next line it writes, waited for until `seconds` have passed; empty when none came.
  std::string NextLine(double seconds) {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0 || out_ < 0) return "";
      pollfd ready{out_, POLLIN, 0};
      if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[4096];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return "";
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffer_;
};

// A session bus of the test's own, in a folder of its own. Its service folder has a service
// file for the notification service's name that only leaves the file `activated` behind, so that
// a notification that started a service shows.
class NotifyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/spray-notify-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::filesystem::create_directory(folder_ + "/services");
    std::ofstream(folder_ + "/services/org.freedesktop.Notifications.service")
        << "[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/touch " << folder_
        << "/activated\n";
    std::ofstream(folder_ + "/bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:dir="
        << folder_ << "</listen><servicedir>" << folder_
        << "/services</servicedir><policy context=\"default\"><allow send_destination=\"*\"/>"
           "<allow receive_sender=\"*\"/>"
           "<allow own=\"*\"/></policy></busconfig>\n";
    bus_ = std::make_unique<Child>(
        std::vector<std::string>{"/usr/bin/dbus-daemon", "--nofork", "--print-address=1",
                                 "--config-file=" + folder_ + "/bus.conf"},
        folder_ + "/bus.log");
    address_ = bus_->NextLine(10);
    ASSERT_FALSE(address_.empty()) << "dbus-daemon gave no address";
  }
  void TearDown() override {
    service_.reset();
    bus_.reset();
    std::filesystem::remove_all(folder_);
  }

  void StartService() {
    service_ = std::make_unique<Child>(
        std::vector<std::string>{"/usr/bin/python3", STAND_IN_NOTIFICATIONS, address_});
    ASSERT_EQ(service_->NextLine(20), "ready");
  }

  // A message of the test's own that the bus answers (dbus-send), after which the bus has also
  // handled whatever the notification's connection sent before it closed.
  void RoundTrip() {
    const std::string command = "dbus-send --bus='" + address_ +
                                "' --print-reply --dest=org.freedesktop.DBus / "
                                "org.freedesktop.DBus.GetId >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }

  bool Activated() const { return std::filesystem::exists(folder_ + "/activated"); }
  // The bus logs an activation when it takes the message that asks for it, before it answers
  // anything after that message.
  bool ActivationLogged() const {
    std::ifstream log(folder_ + "/bus.log");
    std::string line;
    while (std::getline(log, line))
      if (line.find("Activating service name='org.freedesktop.Notifications'") != std::string::npos)
        return true;
    return false;
  }

  std::string folder_, address_;
  std::unique_ptr<Child> bus_, service_;
};

TEST_F(NotifyTest, ReachesTheNotificationServiceAsSent) {
  StartService();
  std::string why;
  ASSERT_TRUE(notify::NotifyOnBus(address_, "spray", "Picture saved",
                                  "/home/u/Pictures/spray-2027-01-03-120000.png", why))
      << why;
  EXPECT_EQ(
      service_->NextLine(10),
      "notify\tspray\tspray\tPicture saved\t/home/u/Pictures/spray-2027-01-03-120000.png\t-1");
  // A body that is no UTF-8 (a folder named in another encoding) is sent with '?' for its bytes
  // instead of ending the program, as libdbus would.
  ASSERT_TRUE(notify::NotifyOnBus(address_, "spray", "Picture saved", "/tmp/gr\xfcn.png", why))
      << why;
  EXPECT_EQ(service_->NextLine(10), "notify\tspray\tspray\tPicture saved\t/tmp/gr?n.png\t-1");
}

TEST_F(NotifyTest, WithNoServiceSendsNothingAndStartsNothing) {
  std::string why;
  EXPECT_FALSE(notify::NotifyOnBus(address_, "spray", "Picture saved", "/tmp/a.png", why));
  EXPECT_EQ(why, "no notification service runs");
  RoundTrip();
  EXPECT_FALSE(ActivationLogged()) << "the notification service was started";
  // The bus would have started one for a message that allows it: the check above means it.
  const std::string activating =
      "dbus-send --bus='" + address_ +
      "' --print-reply --reply-timeout=200 --dest=org.freedesktop.DBus / "
      "org.freedesktop.DBus.StartServiceByName "
      "string:org.freedesktop.Notifications uint32:0 >/dev/null 2>&1";
  std::system(activating.c_str());
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  while (!Activated() && Clock::now() < deadline) {
    pollfd none{-1, 0, 0};
    poll(&none, 0, 20);
  }
  EXPECT_TRUE(Activated() && ActivationLogged())
      << "the bus activates no service here: the test shows nothing";
}

// A listening socket that never answers a connection.
std::string SilentBus(const std::string& folder, int& listener) {
  const std::string path = folder + "/silent";
  listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 4) != 0)
    return "";
  return "unix:path=" + path;
}

TEST_F(NotifyTest, GivesUpAtOnceWithoutABusOrOnOneThatNeverAnswers) {
  int listener = -1;
  const std::string silent = SilentBus(folder_, listener);
  ASSERT_FALSE(silent.empty());
  const std::string addresses[] = {"", "disabled:", "unix:path=" + folder_ + "/none", "nonsense",
                                   silent};
  for (const std::string& address : addresses) {
    const Clock::time_point start = Clock::now();
    std::string why;
    EXPECT_FALSE(notify::NotifyOnBus(address, "spray", "Picture saved", "/tmp/a.png", why))
        << address;
    EXPECT_FALSE(why.empty()) << address;
    // Well within a second even on a loaded machine: at most one of the bus's short waits.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << address << ": " << why;
  }
  close(listener);
}

TEST_F(NotifyTest, NotifyUserTakesTheNamedSessionBusOnly) {
  StartService();
  setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  EXPECT_TRUE(notify::NotifyUser("spray", "Picture saved", "/tmp/b.png"));
  EXPECT_EQ(service_->NextLine(10), "notify\tspray\tspray\tPicture saved\t/tmp/b.png\t-1");
  // No bus named: nothing, and no bus launched (libdbus's autolaunch would start dbus-launch).
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_FALSE(notify::NotifyUser("spray", "Picture saved", "/tmp/c.png"));
}

}  // namespace
