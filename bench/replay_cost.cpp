// What replaying a picture costs, measured from outside: spray-picture --replay run on the files
// at each limit of what a recording may hold and just past it, on the largest file a reader
// takes (every limit at once) and on inflate bombs of 1 GiB, each timed and its largest resident
// memory taken from wait4. Prints one line a file (its kind, exit code, seconds, MB, whether it
// met its targets, what it is) and checks the targets: at most 64 MB for any file, 16 MB and
// 0.2 s to refuse a bomb, 10 s for the largest file; exits 1 when one is missed.
//
// Usage: replay_cost PEAK_RSS SPRAY_PICTURE FOLDER   (PEAK_RSS: tests/platform/peak_rss.cpp)
#include <cstdio>
#include <string>
#include <vector>

#include "limit_recordings.h"
#include "measured_run.h"

namespace {

struct Case {
  std::string key;  // how scripts/bench.sh finds it: limit, bomb or largest
  std::string what;
  std::string path;
  double mostSeconds = 0;  // 0: no target of its own
  long mostKilobytes = 64 * 1000;
};

// Every limit at once: the most runs (each set of keys of the most, in turn) adding up to the
// most frames, within the most text.
std::string LargestText() {
  namespace record = platform::record;
  const std::size_t frames = record::kMostFrames / record::kMostRuns;
  std::string text = "spray recording 1\nframes " + std::to_string(record::kMostFrames) + "\n";
  for (std::size_t i = 0; i < record::kMostRuns; ++i)
    text +=
        std::to_string(frames) + " " + limit_recordings::PairSet(i % record::kMostKeySets) + "\n";
  return text + "end\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: replay_cost PEAK_RSS SPRAY_PICTURE FOLDER\n");
    return 2;
  }
  const std::string peakRss = argv[1], tool = argv[2], folder = argv[3];
  std::vector<Case> cases;
  int n = 0;
  for (const limit_recordings::LimitFile& limit : limit_recordings::Files()) {
    const std::string path = folder + "/limit-" + std::to_string(++n) + ".png";
    bad_recordings::WritePicture(path, limit.text.c_str());
    cases.push_back({"limit", limit.what, path});
  }
  const std::string largest = folder + "/largest.png";
  bad_recordings::WritePicture(largest, LargestText().c_str());
  cases.push_back({"largest", "every limit at once (the largest file taken)", largest, 10.0});
  for (const limit_recordings::Bomb& bomb : limit_recordings::Bombs()) {
    const std::string path = folder + "/bomb-" + std::to_string(++n) + ".png";
    limit_recordings::WriteBomb(path, bomb);
    cases.push_back({"bomb", std::string("a bomb of ") + bomb.what, path, 0.2, 16 * 1000});
  }
  bool met = true;
  for (const Case& c : cases) {
    const measured_run::Run run = measured_run::Measure(
        peakRss, tool, {"--replay=" + c.path, "--out=" + folder + "/replayed.png"},
        folder + "/err");
    const bool ok = run.exitCode >= 0 && run.exitCode != 1 &&
                    run.peakKilobytes <= c.mostKilobytes &&
                    (c.mostSeconds == 0 || run.seconds <= c.mostSeconds);
    met = met && ok;
    std::printf("%-7s %d %7.3f s %6.1f MB %-6s  %s\n", c.key.c_str(), run.exitCode, run.seconds,
                run.peakKilobytes / 1000.0, ok ? "ok" : "MISSED", c.what.c_str());
  }
  return met ? 0 : 1;
}
