// The process's own state at start, made safe before the program runs.
#pragma once

namespace platform {

// Called first thing in main(), before anything opens a file. Any of the standard descriptors
// 0, 1 and 2 that is closed is opened on /dev/null, so that no later file (the display
// connection, a picture being saved) takes its number and receives what is meant for stdin,
// stdout or stderr. SIGPIPE and SIGXFSZ are ignored: a write to a closed pipe or past the
// file-size limit then fails with EPIPE or EFBIG, which the caller reports, instead of ending
// the process. SIGHUP and SIGQUIT, unless the process was started with them ignored, do what
// SIGTERM does when they arrive (on the desktop device: the program ends as on Escape, with 0, after
// a save that is running).
void SetUpProcess();

}  // namespace platform
