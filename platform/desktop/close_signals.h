// SIGINT and SIGTERM as the desktop's request to end the program.
#pragma once

namespace desktop_device {

// From now on SIGINT and SIGTERM are noted instead of ending the process, unless the process was
// started with the signal ignored (a background job's SIGINT, nohup): that choice stays. Their
// handlers are put back as they were by EndCloseSignals.
void CatchCloseSignals();
void EndCloseSignals();

// Whether one of them came since the last call.
bool CloseSignalCame();

}  // namespace desktop_device
