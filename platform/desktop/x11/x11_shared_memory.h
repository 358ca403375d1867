// Memory shared with the X server for the window's image (x11_present.cpp), made ahead of the
// first frame.
#pragma once

#include <cstddef>

namespace desktop_device {

// A System V shared memory segment mapped into this process.
struct SharedSegment {
  int id = -1;
  char* address = nullptr;
  std::size_t bytes = 0;
};

// Makes a segment of `bytes` for the image to come and writes its pages on a thread of its own,
// so that the first frame finds them in place (any earlier prepared one is freed first).
void PrepareSharedSegment(std::size_t bytes);

// The prepared segment, its pages perhaps still being written (the server may map it meanwhile);
// empty when there is none.
SharedSegment PreparedSegment();

// A segment of at least `bytes`: the prepared one once its pages are written, else a new one.
// False when none can be made.
bool TakeSharedSegment(std::size_t bytes, SharedSegment& segment);

// Unmaps the segment and marks it for removal (it goes once the server has detached too).
void FreeSharedSegment(SharedSegment& segment);

// Frees a prepared segment nobody took.
void DropPreparedSegment();

}  // namespace desktop_device
