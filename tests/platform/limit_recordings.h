// Picture files whose recording is at one of the limits of what a recording may hold
// (record/key_recording.h), and just past it: at the limit a reader takes it, past it refuses it
// with the reason given. For the tests of the reader and of the programs that replay.
#pragma once

#include <string>
#include <vector>

#include "bad_recordings.h"
#include "record/key_recording.h"

namespace limit_recordings {

namespace record = platform::record;

// A set of keys written in exactly `length` characters (1 to 623): keys of three digits from 100
// up after a first key of one, two or three digits, or "0+10", as the length asks.
inline std::string SetOfLength(std::size_t length) {
  static const char* const kFirst[] = {"0+10", "0", "10", "100"};
  std::string set = kFirst[length % 4];
  for (int key = set == "100" ? 101 : 100; set.size() < length; ++key)
    set += "+" + std::to_string(key);
  return set;
}

// `runs` runs of one frame each with the keys `setOf(i)` of run i.
template <typename SetOf>
std::string RunsText(std::size_t runs, SetOf setOf) {
  std::string text = "spray recording 1\nframes " + std::to_string(runs) + "\n";
  for (std::size_t i = 0; i < runs; ++i) text += "1 " + setOf(i) + "\n";
  return text + "end\n";
}

// A whole recording of exactly `bytes` bytes of text, in lines of about 500 bytes.
inline std::string TextOfBytes(std::size_t bytes) {
  const std::size_t runs = bytes / 500;
  const std::size_t fixed =
      std::string("spray recording 1\nframes \nend\n").size() + std::to_string(runs).size();
  const std::size_t body = bytes - fixed;
  const std::string shorter = SetOfLength(body / runs - 3), longer = SetOfLength(body / runs - 2);
  const std::size_t longLines = body % runs;
  return RunsText(runs, [&](std::size_t i) { return i < longLines ? longer : shorter; });
}

// The `i`-th (below 1,200) of the sets of two keys.
inline std::string PairSet(std::size_t i) {
  return std::to_string(i / 200) + "+" + std::to_string(50 + i % 200);
}

struct LimitFile {
  std::string what;
  std::string text;    // the recording's text
  std::string reason;  // empty: taken
};

inline std::vector<LimitFile> Files() {
  const std::string most = std::to_string(record::kMostFrames);
  const std::string past = std::to_string(record::kMostFrames + 1);
  const auto none = [](std::size_t) { return std::string("-"); };
  return {
      {"the most frames", "spray recording 1\nframes " + most + "\n" + most + " 39\nend\n", ""},
      {"a frame more", "spray recording 1\nframes " + past + "\n" + most + " 39\n1 -\nend\n",
       "its recording is too long: " + past + " frames (at most " + most + ")"},
      {"the most runs", RunsText(record::kMostRuns, none), ""},
      {"a run more", RunsText(record::kMostRuns + 1, none),
       "its recording is too long: more than " + std::to_string(record::kMostRuns) +
           " runs of keys"},
      {"the most sets of keys", RunsText(record::kMostKeySets, PairSet), ""},
      {"a set more", RunsText(record::kMostKeySets + 1, PairSet),
       "its recording has more than " + std::to_string(record::kMostKeySets) +
           " different sets of keys"},
      {"the most text", TextOfBytes(record::kMostTextBytes), ""},
      {"a byte more", TextOfBytes(record::kMostTextBytes + 1),
       "its recording is too large (more than 16 MiB of text)"},
  };
}

}  // namespace limit_recordings
