// Shared-memory buffers (wayland_shm.h): a memory file of its own for each, closed once the
// compositor's pool holds it.
#include "wayland_shm.h"

#include <sys/mman.h>
#include <unistd.h>

namespace desktop_device {

bool MakeShmMemory(wl_shm* shm, int width, int height, std::uint32_t format, ShmMemory& memory) {
  memory = ShmMemory{};
  if (shm == nullptr || width <= 0 || height <= 0) return false;
  const int stride = width * 4;
  const std::size_t bytes = static_cast<std::size_t>(stride) * height;
  const int fd = memfd_create("spray-picture", MFD_CLOEXEC);
  if (fd < 0) return false;
  if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
    close(fd);
    return false;
  }
  void* pixels = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) {
    close(fd);
    return false;
  }
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(bytes));
  memory.buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
  wl_shm_pool_destroy(pool);
  close(fd);  // the pool holds the memory now
  memory.pixels = pixels;
  memory.bytes = bytes;
  return true;
}

void DropShmMemory(ShmMemory& memory) {
  if (memory.buffer != nullptr) wl_buffer_destroy(memory.buffer);
  if (memory.pixels != nullptr) munmap(memory.pixels, memory.bytes);
  memory = ShmMemory{};
}

}  // namespace desktop_device
