// Reading the command line with getopt_long; see command_line.h.
#include "command_line.h"

#include <getopt.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "monitor_list.h"
#include "option_errors.h"
#include "printable.h"
#include "replay_start.h"

namespace start {
namespace {

constexpr const char* kUsage =
    "Usage: spray [--window] [--scale=N | --fit] [--monitor=N]\n"
    "             [--replay=PICTURE.png [--speed=N]]\n"
    "A full-screen spray-paint toy: the arrow keys move the brush, C steps to the\n"
    "next colour ramp (again about every 0.11 s while held), Escape ends.\n"
    "Alt+Enter switches between full screen and a window; F12 saves the picture.\n"
    "\n"
    "Options:\n"
    "  --window     start in a window instead of full screen\n"
    "  --scale=N    enlarge the picture N times (a whole number), as far as it fits\n"
    "  --fit        fill the screen, keeping the picture's 4:3 shape\n"
    "  --monitor=N  full screen on monitor N (1 the first, as the desktop lists\n"
    "               them, below), instead of the one you are on\n"
    "  --replay=PICTURE.png  paint again what made a picture spray saved, then go on\n"
    "               live from there (Escape still ends)\n"
    "  --speed=N    replay N times as fast (1 to 1000)\n"
    "  -h, --help   show this help and end\n"
    "  --version    show the version and end\n"
    "\n"
    "It shows on Wayland when WAYLAND_DISPLAY names a compositor, else on X11\n"
    "(DISPLAY); SDL_VIDEODRIVER=x11 chooses X11 when both are there.\n";

// Values of the long options that have no short form: above every character.
enum LongOnly { kVersion = 256, kWindow, kScale, kFit, kReplay, kSpeed, kMonitor };

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"window", no_argument, nullptr, kWindow},
    {"scale", required_argument, nullptr, kScale},
    {"fit", no_argument, nullptr, kFit},
    {"replay", required_argument, nullptr, kReplay},
    {"speed", required_argument, nullptr, kSpeed},
    {"monitor", required_argument, nullptr, kMonitor},
    {nullptr, 0, nullptr, 0},
};

// Reads a whole number from 1 up, written in decimal digits and nothing else, into `factor`;
// otherwise returns why it is none. (A factor or a monitor's number.)
std::string ReadFactor(const char* text, int& factor) {
  // Built by appends: GCC 12 at -O3 warns falsely (-Wrestrict) on "'" + std::string.
  std::string shown = "'";
  shown += Printable(text);
  shown += '\'';
  const std::string wanted = "needs a whole number from 1 up, not " + shown;
  if (text[0] < '0' || text[0] > '9') return wanted;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != '\0' || (errno == 0 && value < 1)) return wanted;
  if (errno == ERANGE || value > INT_MAX)
    return shown + " is too large, the largest is " + std::to_string(INT_MAX);
  factor = static_cast<int>(value);
  return "";
}

CommandLine BadUsage(std::string error) {
  CommandLine line;
  line.action = CommandLine::Action::kBadUsage;
  line.error = std::move(error);
  return line;
}

// Whether --monitor=N (0: not given) names one of the desktop's monitors; a desktop whose
// monitors cannot be counted (none listed, none answering) is given the benefit of the doubt,
// and the device takes the user's monitor then.
bool MonitorExists(int monitor, std::string& why) {
  if (monitor < 1) return true;
  const int count = monitor > 1 ? platform::MonitorCount() : -1;
  if (count < 1 || monitor <= count) return true;
  why = "--monitor=";
  why += std::to_string(monitor);
  why += ": the desktop has " + std::to_string(count);
  why += count == 1 ? " monitor" : " monitors";
  why += " (spray --help lists them)";
  return false;
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine line;
  bool scaleGiven = false, fitGiven = false, speedGiven = false;
  opterr = 0;  // the messages are ours
  optind = 0;  // a full restart of getopt's scan
  // "+": stop at the first word that is no option (no reordering); ":": a missing value is ':'.
  for (;;) {
    const int code = getopt_long(argc, argv, "+:h", kOptions, nullptr);
    if (code == -1) break;
    switch (code) {
      case 'h':
        line.action = CommandLine::Action::kHelp;
        return line;
      case kVersion:
        line.action = CommandLine::Action::kVersion;
        return line;
      case kWindow:
        line.settings.startInWindow = true;
        break;
      case kScale:
        if (std::string why = ReadFactor(optarg, line.settings.factor); !why.empty())
          return BadUsage("--scale " + why);
        scaleGiven = true;
        break;
      case kFit:
        fitGiven = true;
        break;
      case kReplay:
        line.replayFile = optarg;
        if (line.replayFile.empty()) return BadUsage("--replay needs a picture's file name");
        break;
      case kSpeed: {
        int speed = 0;
        if (!ReadFactor(optarg, speed).empty() || speed > 1000)
          return BadUsage("--speed needs a whole number from 1 to 1000, not '" + Printable(optarg) +
                          "'");
        line.replaySpeed = speed;
        speedGiven = true;
        break;
      }
      case kMonitor:
        if (std::string why = ReadFactor(optarg, line.settings.monitor); !why.empty())
          return BadUsage("--monitor " + why);
        break;
      default:
        return BadUsage(OptionError(kOptions, argv, optind, code, kVersion));
    }
  }
  if (optind < argc) return BadUsage("unexpected argument '" + Printable(argv[optind]) + "'");
  if (scaleGiven && fitGiven) return BadUsage("--scale and --fit exclude each other");
  if (speedGiven && line.replayFile.empty()) return BadUsage("--speed is for --replay");
  if (fitGiven) line.settings.scaling = platform::PictureScaling::kFit;
  if (scaleGiven) line.settings.scaling = platform::PictureScaling::kWhole;
  return line;
}

bool TakeCommandLine(int argc, char** argv, int& exitCode) {
  const CommandLine line = ReadCommandLine(argc, argv);
  switch (line.action) {
    case CommandLine::Action::kRun: {
      std::string why;
      if (!MonitorExists(line.settings.monitor, why) ||
          (!line.replayFile.empty() && !StartReplay(line.replayFile, line.replaySpeed, why))) {
        std::fprintf(stderr, "spray: %s\n", why.c_str());
        exitCode = 2;
        return false;
      }
      platform::SetDeviceSettings(line.settings);
      return true;
    }
    case CommandLine::Action::kHelp:
      std::fputs(kUsage, stdout);
      // Two writes: GCC 12 at -O3 warns falsely (-Wrestrict) on "\n" + std::string.
      std::fputs("\n", stdout);
      std::fputs(platform::MonitorList().c_str(), stdout);
      exitCode = 0;
      break;
    case CommandLine::Action::kVersion:
      std::puts("spray " SPRAY_VERSION);
      exitCode = 0;
      break;
    case CommandLine::Action::kBadUsage:
      std::fprintf(stderr, "spray: %s\n%s", line.error.c_str(), kUsage);
      exitCode = 2;
      break;
  }
  // A failed write (a closed or full stdout) is no success.
  if (std::fflush(stdout) != 0 && exitCode == 0) exitCode = 1;
  return false;
}

}  // namespace start
