// Picture files whose recording is at one of the limits of what a recording may hold
// (record/key_recording.h), and just past it: at the limit a reader takes it, past it refuses it
// with the reason given; and inflate bombs. For the tests of the reader and of the programs that
// replay, and for their benchmark.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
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

// Inflate bombs: recordings that unpack to 1 GiB, of zeros, and of runs as a writer writes
// them after a good start (which pass the most runs before the most text).
struct Bomb {
  const char* what;
  std::string start, pattern;  // the text: `start`, then `pattern` over and over
};
constexpr std::uint64_t kBombBytes = 1ull << 30;
inline std::vector<Bomb> Bombs() {
  return {{"1 GiB of zeros", "", std::string(1, '\0')},
          {"1 GiB of runs", "spray recording 1\nframes 25000000\n", "1 -\n"}};
}

// A picture whose recording chunk holds the bomb's kBombBytes of text, deflated in pieces (so
// neither its maker nor the file holds them whole).
inline void WriteBomb(const std::string& path, const Bomb& bomb) {
  std::string piece;
  while (piece.size() < 64 * 1024) piece += bomb.pattern;
  z_stream zs{};
  deflateInit(&zs, 9);
  std::string packed;
  const auto feed = [&](const std::string& bytes, std::size_t n, bool last) {
    char buffer[64 * 1024];
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(n);
    int result;
    do {
      zs.next_out = reinterpret_cast<Bytef*>(buffer);
      zs.avail_out = sizeof buffer;
      result = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
      packed.append(buffer, sizeof buffer - zs.avail_out);
    } while (zs.avail_out == 0 || (last && result != Z_STREAM_END));
  };
  feed(bomb.start, bomb.start.size(), false);
  for (std::uint64_t left = kBombBytes - bomb.start.size(); left > 0;) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), left));
    left -= n;
    feed(piece, n, left == 0);
  }
  deflateEnd(&zs);
  bad_recordings::WritePicture(path, bad_recordings::kGoodText);
  std::string file = bad_recordings::Read(path);
  const std::size_t at = bad_recordings::ChunkAt(file);
  const std::string data = "zTXtspray-recording" + std::string(2, '\0') + packed;
  const std::uint32_t length = static_cast<std::uint32_t>(data.size() - 4);
  std::string chunk;
  for (int i = 0; i < 4; ++i) chunk += static_cast<char>((length >> (24 - 8 * i)) & 0xFF);
  chunk += data + std::string(4, '\0');
  file.replace(at, 12 + bad_recordings::LengthAt(file, at), chunk);
  bad_recordings::FixCheckSum(file, at);
  bad_recordings::Write(path, file);
}

}  // namespace limit_recordings
