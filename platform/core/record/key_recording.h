// A recording of what a program read of the keyboard: for each frame, the set of keys that were
// answered "down", kept as runs of frames with the same set.
//
// A frame is the group of key queries between two pauses (session.h says why). The sets a
// program reads are few (this toy reads six keys, so at most 64 sets ever), so each distinct set
// is stored once and a run is two 32-bit words: an hour with a change every half second is 7,200
// runs, about 58 KB.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::record {

// Virtual-key codes 0 to 255 as a bit set.
struct KeySet {
  std::array<std::uint64_t, 4> words{};

  void Add(int key) { words[static_cast<unsigned>(key) >> 6] |= std::uint64_t{1} << (key & 63); }
  bool Has(int key) const {
    return ((words[static_cast<unsigned>(key) >> 6] >> (key & 63)) & 1) != 0;
  }
  bool operator==(const KeySet& other) const {
    // Word by word, without a call of memcmp: this runs once a frame.
    return ((words[0] ^ other.words[0]) | (words[1] ^ other.words[1]) |
            (words[2] ^ other.words[2]) | (words[3] ^ other.words[3])) == 0;
  }
};

struct KeySetHash {
  std::size_t operator()(const KeySet& set) const {
    std::uint64_t h = 0;
    for (std::uint64_t w : set.words) h = (h ^ w) * 0x100000001B3ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};

// The most frames a run, and a whole recording, may hold.
constexpr std::uint64_t kMostFrames = 0xFFFFFFFFull;

class KeyRecording {
 public:
  struct Run {
    std::uint32_t frames;  // 1 or more
    std::uint32_t set;     // index into Sets()
  };

  // One more frame with these keys down.
  void Append(const KeySet& keys) {
    if (!runs_.empty() && sets_[runs_.back().set] == keys && runs_.back().frames < kMostFrames)
      ++runs_.back().frames;
    else
      runs_.push_back({1, Intern(keys)});
    ++frames_;
  }
  // `frames` more frames (1 or more) with these keys down, as one run; a reader's way in.
  void AppendRun(const KeySet& keys, std::uint32_t frames);

  const std::vector<Run>& Runs() const { return runs_; }
  const KeySet& Set(std::uint32_t index) const { return sets_[index]; }
  std::uint64_t Frames() const { return frames_; }
  // The bytes it holds on the heap.
  std::size_t MemoryBytes() const;

 private:
  std::uint32_t Intern(const KeySet& keys);

  std::vector<Run> runs_;
  std::vector<KeySet> sets_;
  std::unordered_map<KeySet, std::uint32_t, KeySetHash> index_;
  std::uint64_t frames_ = 0;
};

}  // namespace platform::record
