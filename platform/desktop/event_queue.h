// The desktop's events as a window system has read them, until the device takes them: a window
// system reads everything its display server sent whenever it is asked (keys need the latest
// state), and what the device's events are goes here.
#pragma once

#include <cstdint>
#include <deque>

#include "window_system.h"

namespace desktop_device {

class EventQueue {
 public:
  void Push(const SystemEvent& event) { events_.push_back(event); }
  void Push(SystemEvent::Kind kind, std::uintptr_t window) {
    SystemEvent event;
    event.kind = kind;
    event.window = window;
    events_.push_back(event);
  }
  // Takes the oldest; false when none waits.
  bool Take(SystemEvent& event) {
    if (events_.empty()) return false;
    event = events_.front();
    events_.pop_front();
    return true;
  }

 private:
  std::deque<SystemEvent> events_;
};

}  // namespace desktop_device
