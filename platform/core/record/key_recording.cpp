// The key recording's runs and its table of distinct key sets; see key_recording.h.
#include "record/key_recording.h"

namespace platform::record {

std::string NoRecordingLine() {
  return "spray: the picture holds no recording of its keys: the session is too long for one (at "
         "most " +
         std::to_string(kMostFrames) + " frames, " + std::to_string(kMostRuns) + " runs of keys, " +
         std::to_string(kMostKeySets) + " sets of keys, " + std::to_string(kMostTextBytes >> 20) +
         " MiB of text)\n";
}

void KeyRecording::AppendRun(const KeySet& keys, std::uint32_t frames) {
  if (frames == 0) return;
  runs_.push_back({frames, Intern(keys)});
  frames_ += frames;
}

std::uint32_t KeyRecording::Intern(const KeySet& keys) {
  const auto [place, added] = index_.try_emplace(keys, static_cast<std::uint32_t>(sets_.size()));
  if (added) sets_.push_back(keys);
  return place->second;
}

std::size_t KeyRecording::MemoryBytes() const {
  // A node of the index holds the set, the number and the chain pointer, and the cached hash.
  constexpr std::size_t kNode = sizeof(KeySet) + sizeof(std::uint32_t) + 2 * sizeof(void*);
  return runs_.capacity() * sizeof(Run) + sets_.capacity() * sizeof(KeySet) +
         index_.size() * kNode + index_.bucket_count() * sizeof(void*);
}

}  // namespace platform::record
