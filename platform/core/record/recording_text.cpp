// Writing and reading the key recording's text; see recording_text.h. The reader takes only what
// the writer writes: one spelling of every number and set, so a damaged text is never half read.
#include "record/recording_text.h"

#include <charconv>
#include <cstdint>
#include <utility>

namespace platform::record {
namespace {

constexpr std::string_view kHeading = "spray recording ";

void AppendSet(std::string& out, const KeySet& keys) {
  bool first = true;
  for (int key = 0; key < 256; ++key) {
    if (!keys.Has(key)) continue;
    if (!first) out += '+';
    out += std::to_string(key);
    first = false;
  }
  if (first) out += '-';
}

// A decimal number without sign or leading zero ("0" itself is one), at most `most`.
bool ReadNumber(std::string_view text, std::uint64_t most, std::uint64_t& value) {
  if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0')) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value <= most;
}

bool ReadSet(std::string_view text, KeySet& keys) {
  if (text == "-") return true;
  int previous = -1;
  for (;;) {
    const std::size_t plus = text.find('+');
    std::uint64_t key;
    if (!ReadNumber(text.substr(0, plus), 255, key) || static_cast<int>(key) <= previous)
      return false;
    keys.Add(static_cast<int>(key));
    previous = static_cast<int>(key);
    if (plus == std::string_view::npos) return true;
    text.remove_prefix(plus + 1);
  }
}

// The longest line a reader keeps: every line a writer writes is shorter (a set of all 256 keys
// is 913 characters), so a longer one is refused for what its first bytes are.
constexpr std::size_t kMostLineBytes = 1024;

}  // namespace

std::string RecordingText(const KeyRecording& recording) {
  std::string out = std::string(kHeading) + std::to_string(kFormatVersion) + "\nframes " +
                    std::to_string(recording.Frames()) + "\n";
  out.reserve(out.size() + recording.Runs().size() * 10 + 4);
  for (const KeyRecording::Run& run : recording.Runs()) {
    out += std::to_string(run.frames);
    out += ' ';
    AppendSet(out, recording.Set(run.set));
    out += '\n';
  }
  out += "end\n";
  return out;
}

bool RecordingReader::Take(std::string_view piece) {
  bytes_ += piece.size();
  if (bytes_ > kMostTextBytes) {
    tooLarge_ = true;
    return false;
  }
  while (!failed_ && !piece.empty()) {
    if (ended_) {
      Fail("its recording goes on after its end line");
      break;
    }
    const std::size_t newline = piece.find('\n');
    const std::string_view part = piece.substr(0, newline);
    const bool whole = newline != std::string_view::npos;
    piece.remove_prefix(whole ? newline + 1 : piece.size());
    if (whole && partial_.empty()) {
      Line(part);
      continue;
    }
    partial_.append(part.substr(0, kMostLineBytes + 1 - partial_.size()));
    if (!whole) break;
    Line(partial_);
    partial_.clear();
  }
  return true;
}

void RecordingReader::Fail(std::string why) {
  failed_ = true;
  why_ = std::move(why);
}

void RecordingReader::Line(std::string_view line) {
  const int number = ++lines_;
  if (number == 1) {
    std::uint64_t version;
    if (!line.starts_with(kHeading))
      Fail("its recording is not in spray's format");
    else if (!ReadNumber(line.substr(kHeading.size()), UINT32_MAX, version))
      Fail("its recording names no format version");
    else if (version != kFormatVersion)
      Fail("its recording is in format version " + std::to_string(version) +
           ", which this spray cannot read (it reads version " + std::to_string(kFormatVersion) +
           ")");
    return;
  }
  if (number == 2) {
    if (!line.starts_with("frames ") || !ReadNumber(line.substr(7), UINT64_MAX, frames_))
      Fail("its recording is damaged: line 2 does not give the number of frames");
    else if (frames_ > kMostFrames)
      Fail("its recording is too long: " + std::to_string(frames_) + " frames (at most " +
           std::to_string(kMostFrames) + ")");
    return;
  }
  if (line == "end") {
    ended_ = true;
    if (recording_.Frames() != frames_)
      Fail("its recording's runs add up to " + std::to_string(recording_.Frames()) +
           " frames, not the " + std::to_string(frames_) + " it gives");
    return;
  }
  const std::size_t space = line.find(' ');
  std::uint64_t length;
  KeySet keys;
  if (space == std::string_view::npos || !ReadNumber(line.substr(0, space), kMostFrames, length) ||
      length == 0 || !ReadSet(line.substr(space + 1), keys)) {
    Fail("its recording is damaged: line " + std::to_string(number) + " is no run of frames");
  } else if (length > frames_ - recording_.Frames()) {
    Fail("its recording's runs add up to more than the " + std::to_string(frames_) +
         " frames it gives");
  } else if (recording_.Runs().size() == kMostRuns) {
    Fail("its recording is too long: more than " + std::to_string(kMostRuns) + " runs of keys");
  } else if (recording_.SetCount() == kMostKeySets && !recording_.HasSet(keys)) {
    Fail("its recording has more than " + std::to_string(kMostKeySets) + " different sets of keys");
  } else {
    recording_.AppendRun(keys, static_cast<std::uint32_t>(length));
  }
}

bool RecordingReader::Finish(std::string& why) {
  if (tooLarge_) {
    why = "its recording is too large (more than " + SizeText(kMostTextBytes) + " of text)";
    return false;
  }
  if (!failed_ && !ended_) {
    if (lines_ == 0)
      Fail("its recording is not in spray's format");
    else if (lines_ == 1)
      Fail("its recording is damaged: line 2 does not give the number of frames");
    else
      Fail("its recording is cut short: it has no end line");
  }
  if (failed_) {
    why = why_;
    return false;
  }
  return true;
}

bool ReadRecordingText(std::string_view text, KeyRecording& recording, std::string& why) {
  RecordingReader reader(recording);
  reader.Take(text);
  return reader.Finish(why);
}

namespace {

// `bytes` in tenths of 2^shift bytes: rounded to the nearest tenth, a tie to the even one (as
// printf's "%.1f" rounds). Written by hand: printf would bring its whole floating-point
// formatting into the web page's program for this one line.
std::string InTenths(long long bytes, int shift, const char* unit) {
  const long long mask = (1ll << shift) - 1;
  long long whole = bytes >> shift;
  const long long scaled = (bytes & mask) * 10;
  long long tenth = scaled >> shift;
  const long long left = scaled & mask, half = 1ll << (shift - 1);
  if (left > half || (left == half && tenth % 2 == 1)) ++tenth;
  if (tenth == 10) ++whole, tenth = 0;
  return std::to_string(whole) + "." + static_cast<char>('0' + tenth) + " " + unit;
}

}  // namespace

std::string SizeText(long long bytes) {
  if (bytes >= (1ll << 30)) return InTenths(bytes, 30, "GiB");
  if (bytes % (1ll << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return InTenths(bytes, 20, "MiB");
}

}  // namespace platform::record
