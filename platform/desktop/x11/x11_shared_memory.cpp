// Shared memory for the window's X image, made ahead (x11_shared_memory.h).
//
// What it is for: the first frame of a full-screen window. A 1920 x 1080 image is 8 MB, about
// 2,000 pages; the kernel gives each page when it is first written, and on a virtual machine that
// costs 2 to 3 microseconds a page: 5 ms before the first picture could be drawn. The window's
// size is known when it is made, and making, mapping and showing it take a few milliseconds of
// round trips to the server: the pages are written meanwhile, on a thread that only touches this
// memory (it makes no X call). The image takes the segment when the first frame asks for its
// memory, after the thread has ended.
//
// What it deliberately does not do: attach the segment to the server (x11_present.cpp does, once
// the image is made, and learns there whether the server can share memory with this process), or
// keep more than one segment prepared.
#include "x11_shared_memory.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <thread>

namespace desktop_device {
namespace {

struct Prepared {
  SharedSegment segment;
  std::thread writer;
};

Prepared& Ahead() {
  static Prepared prepared;
  return prepared;
}

bool MakeSegment(std::size_t bytes, SharedSegment& segment) {
  segment = SharedSegment{};
  if (bytes == 0) return false;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return false;
  }
  segment = SharedSegment{id, static_cast<char*>(address), bytes};
  return true;
}

// Every page given now, a piece at a time: the kernel holds the process's memory map while it
// gives a piece, and the main thread's own requests for memory wait meanwhile. In one call a
// piece where the kernel offers it (Linux 5.14), else a write into each page (the pages are
// zero, and stay so).
void WritePages(SharedSegment segment) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t piece = 64 * page;
  for (std::size_t from = 0; from < segment.bytes; from += piece) {
    const std::size_t bytes = std::min(piece, segment.bytes - from);
#ifdef MADV_POPULATE_WRITE
    if (madvise(segment.address + from, bytes, MADV_POPULATE_WRITE) == 0) continue;
#endif
    for (std::size_t at = from; at < from + bytes; at += page) segment.address[at] = 0;
  }
}

// The prepared segment, its pages written; empty when there is none.
SharedSegment Finished() {
  Prepared& p = Ahead();
  if (p.writer.joinable()) p.writer.join();
  const SharedSegment segment = p.segment;
  p.segment = SharedSegment{};
  return segment;
}

}  // namespace

SharedSegment PreparedSegment() {
  return Ahead().segment;
}

void PrepareSharedSegment(std::size_t bytes) {
  DropPreparedSegment();
  Prepared& p = Ahead();
  if (!MakeSegment(bytes, p.segment)) return;
  try {
    p.writer = std::thread(WritePages, p.segment);
  } catch (const std::system_error&) {  // no thread: the pages come as the image is drawn
  }
}

bool TakeSharedSegment(std::size_t bytes, SharedSegment& segment) {
  segment = Finished();
  if (segment.address != nullptr && segment.bytes >= bytes) return true;
  FreeSharedSegment(segment);
  return MakeSegment(bytes, segment);
}

void FreeSharedSegment(SharedSegment& segment) {
  if (segment.address != nullptr) shmdt(segment.address);
  if (segment.id >= 0) shmctl(segment.id, IPC_RMID, nullptr);
  segment = SharedSegment{};
}

void DropPreparedSegment() {
  SharedSegment segment = Finished();
  FreeSharedSegment(segment);
}

}  // namespace desktop_device
