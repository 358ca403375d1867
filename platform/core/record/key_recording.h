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
#include <string>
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

// What a recording may hold, for the program that writes it and every reader alike
// (docs/recording.md). Each is far above a day of play: the toy's frames take 14 ms at least, so
// a day is at most 6.2 million of them; a person changes keys about twice a second, 173,000 runs
// a day; the toy reads six keys, so at most 64 sets ever; a day's text is under 2 MB. And each is
// far below what would cost a machine: the runs take 8 bytes each (8 MB at most), a replay of
// the most frames takes a few seconds.
constexpr std::uint64_t kMostFrames = 25'000'000;  // a run's frames, and the whole recording's
constexpr std::size_t kMostRuns = 1'000'000;
constexpr std::size_t kMostKeySets = 1'024;  // different sets of keys
constexpr std::size_t kMostTextBytes = 16u << 20;
// F12's second line, when the session has outgrown those limits and its picture goes without.
std::string NoRecordingLine();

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
  std::size_t SetCount() const { return sets_.size(); }
  bool HasSet(const KeySet& keys) const { return index_.contains(keys); }
  std::uint64_t Frames() const { return frames_; }
  // The bytes it holds on the heap.
  std::size_t MemoryBytes() const;
  // Whether it holds no more frames, runs and sets than a recording may (kMostFrames, ...).
  bool WithinLimits() const {
    return frames_ <= kMostFrames && runs_.size() <= kMostRuns && sets_.size() <= kMostKeySets;
  }

 private:
  std::uint32_t Intern(const KeySet& keys);

  std::vector<Run> runs_;
  std::vector<KeySet> sets_;
  std::unordered_map<KeySet, std::uint32_t, KeySetHash> index_;
  std::uint64_t frames_ = 0;
};

}  // namespace platform::record
