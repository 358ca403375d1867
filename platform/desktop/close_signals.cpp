// SIGINT and SIGTERM as the desktop's request to end the program (close_signals.h).
//
// A terminal's Ctrl+C and a session's SIGTERM ask the program to end as its window's close does:
// the program takes its usual way out (a save that runs finishes first). The handler only notes
// the signal; the device's events hand it on (events.cpp).
#include "close_signals.h"

#include <atomic>
#include <csignal>

namespace desktop_device {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
std::atomic<bool> came{false};
struct sigaction before[2];
bool caught[2] = {false, false};

void Note(int) {
  came.store(true);
}

}  // namespace

void CatchCloseSignals() {
  for (int i = 0; i < 2; ++i) {
    if (caught[i]) continue;
    struct sigaction current {};
    if (sigaction(kSignals[i], nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = Note;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    if (sigaction(kSignals[i], &action, &before[i]) == 0) caught[i] = true;
  }
}

void EndCloseSignals() {
  for (int i = 0; i < 2; ++i)
    if (caught[i]) {
      sigaction(kSignals[i], &before[i], nullptr);
      caught[i] = false;
    }
}

bool CloseSignalCame() {
  return came.exchange(false);
}

}  // namespace desktop_device
