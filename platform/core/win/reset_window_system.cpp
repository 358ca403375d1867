// ResetWindowSystem: the window system as at process start (no classes, no windows, an empty
// queue, pointer count 0). Handles already given out stay unused, so none is ever given twice.
#include "common/reset.h"
#include "win/message_queue.h"
#include "win/pointer.h"
#include "win/window_classes.h"
#include "win/window_table.h"

void platform::ResetWindowSystem() {
  win::ResetClasses();
  win::ResetWindows();
  win::ResetQueue();
  win::ResetPointer();
}
