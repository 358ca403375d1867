// Writing and reading the key recording's text; see recording_text.h. The reader takes only what
// the writer writes: one spelling of every number and set, so a damaged text is never half read.
#include "record/recording_text.h"

#include <charconv>
#include <cstdint>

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

// Takes the next line off `text`, without its newline; false when no whole line is left.
bool NextLine(std::string_view& text, std::string_view& line) {
  const std::size_t newline = text.find('\n');
  if (newline == std::string_view::npos) return false;
  line = text.substr(0, newline);
  text.remove_prefix(newline + 1);
  return true;
}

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

bool ReadRecordingText(std::string_view text, KeyRecording& recording, std::string& why) {
  std::string_view line;
  if (!NextLine(text, line) || !line.starts_with(kHeading)) {
    why = "its recording is not in spray's format";
    return false;
  }
  std::uint64_t version;
  if (!ReadNumber(line.substr(kHeading.size()), UINT32_MAX, version)) {
    why = "its recording names no format version";
    return false;
  }
  if (version != kFormatVersion) {
    why = "its recording is in format version " + std::to_string(version) +
          ", which this spray cannot read (it reads version " + std::to_string(kFormatVersion) +
          ")";
    return false;
  }
  std::uint64_t frames;
  if (!NextLine(text, line) || !line.starts_with("frames ") ||
      !ReadNumber(line.substr(7), kMostFrames, frames)) {
    why = "its recording is damaged: line 2 does not give the number of frames";
    return false;
  }
  for (int number = 3;; ++number) {
    if (!NextLine(text, line)) {
      why = "its recording is cut short: it has no end line";
      return false;
    }
    if (line == "end") break;
    const std::size_t space = line.find(' ');
    std::uint64_t length;
    KeySet keys;
    if (space == std::string_view::npos ||
        !ReadNumber(line.substr(0, space), kMostFrames, length) || length == 0 ||
        !ReadSet(line.substr(space + 1), keys)) {
      why = "its recording is damaged: line " + std::to_string(number) + " is no run of frames";
      return false;
    }
    if (length > frames - recording.Frames()) {
      why = "its recording's runs add up to more than the " + std::to_string(frames) +
            " frames it gives";
      return false;
    }
    recording.AppendRun(keys, static_cast<std::uint32_t>(length));
  }
  if (recording.Frames() != frames) {
    why = "its recording's runs add up to " + std::to_string(recording.Frames()) +
          " frames, not the " + std::to_string(frames) + " it gives";
    return false;
  }
  if (!text.empty()) {
    why = "its recording goes on after its end line";
    return false;
  }
  return true;
}

}  // namespace platform::record
