// Asking something that may never answer (a display, a session bus) in a child process, for at
// most a while.
//
// What it is for: a connection that is taken and then never served (a stopped compositor, a bus
// that hangs) can block its library for good; a child is given up and ended after a deadline
// instead, and the program goes on. What the child writes back is its whole answer.
#pragma once

#include <functional>
#include <string>

namespace platform {

struct ChildAnswer {
  bool started = false;   // false: no pipe or no process could be made (nothing was asked)
  bool answered = false;  // the child ended its answer within the time
  std::string text;       // what `ask` returned, when answered
};

// Runs `ask` in a forked child and waits at most `ms` milliseconds for what it returns; a child
// that has not ended its answer by then is killed. Standard streams are flushed first, so that
// nothing buffered is written twice.
ChildAnswer AskInAChild(const std::function<std::string()>& ask, int ms);

}  // namespace platform
