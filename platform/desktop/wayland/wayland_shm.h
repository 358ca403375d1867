// Shared memory the compositor reads a picture from: a memory file mapped here, and a wl_buffer
// over it for the compositor.
#pragma once

#include <wayland-client.h>

#include <cstddef>
#include <cstdint>

namespace desktop_device {

struct ShmMemory {
  wl_buffer* buffer = nullptr;  // on the queue of `shm`
  void* pixels = nullptr;       // width * 4 bytes a row, zeroed at first
  std::size_t bytes = 0;
};

// A buffer of width x height pixels of 4 bytes in `format` (a WL_SHM_FORMAT_ value); false, with
// nothing made, when the memory cannot be had.
bool MakeShmMemory(wl_shm* shm, int width, int height, std::uint32_t format, ShmMemory& memory);

// Destroys the buffer and unmaps its memory; nothing when none was made.
void DropShmMemory(ShmMemory& memory);

}  // namespace desktop_device
