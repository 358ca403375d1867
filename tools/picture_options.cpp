// Reading spray-picture's command line with getopt_long; see picture_options.h.
#include "picture_options.h"

#include <getopt.h>

#include <cstdlib>
#include <cstring>

#include "option_errors.h"
#include "printable.h"

namespace tools {

// Turns argv into one PictureCommand, which carries either an action with its operands or a usage
// error. ReadPictureCommand stores option values as getopt_long delivers them and judges their
// combinations only after the scan, so the options may come in any order. Help and version return
// at once, before those checks. Refusals are built by Bad, which starts from a fresh command, so
// no half-read request leaves with an error. The scan runs on getopt's global optind, opterr and
// optarg, so two calls must not overlap.
const char* const kPictureUsage =
    "Usage: spray-picture OUT.png\n"
    "       spray-picture --replay=PICTURE.png [--out=AGAIN.png]\n"
    "                     [--timelapse=OUT.gif [--seconds=S] [--fps=F]]\n"
    "Runs the spray toy without a screen: with OUT.png alone it paints a fixed square\n"
    "spiral into OUT.png; with --replay it plays the keys a picture spray saved carries.\n"
    "\n"
    "Options (each also as --option VALUE):\n"
    "  --replay=PICTURE.png  play the recording in a picture spray saved\n"
    "  --out=AGAIN.png       write the picture it makes\n"
    "  --timelapse=OUT.gif   write an animated GIF of it growing\n"
    "  --seconds=S           the time-lapse's length, 1 to 3600 (20)\n"
    "  --fps=F               its frames a second, 1 to 50 (25)\n"
    "  -h, --help            show this help and end\n"
    "  --version             show the version and end\n";

namespace {

// Starting at 256 keeps these codes clear of every character getopt_long can return: 'h', and '?'
// or ':' for errors.
enum LongOnly { kVersion = 256, kReplay, kOut, kTimelapse, kSeconds, kFps };

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"replay", required_argument, nullptr, kReplay},
    {"out", required_argument, nullptr, kOut},
    {"timelapse", required_argument, nullptr, kTimelapse},
    {"seconds", required_argument, nullptr, kSeconds},
    {"fps", required_argument, nullptr, kFps},
    {nullptr, 0, nullptr, 0},
};

// A whole number from `least` to `most`, in decimal digits and nothing else.
bool ReadWhole(const char* text, long least, long most, int& value) {
  // strtol would skip leading blanks and accept a sign, so the first character must be a digit.
  // The cap of nine digits keeps the number within a 32-bit long; it also refuses 0000000020,
  // although its value is in range.
  if (text[0] < '0' || text[0] > '9' || std::strlen(text) > 9) return false;
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  // For "25x" strtol stops at the x, so the text is refused. A refusal leaves `value` as it was.
  if (*end != '\0' || number < least || number > most) return false;
  value = static_cast<int>(number);
  return true;
}

PictureCommand Bad(std::string error) {
  PictureCommand command;
  command.action = PictureCommand::Action::kBadUsage;
  command.error = std::move(error);
  return command;
}

}  // namespace

PictureCommand ReadPictureCommand(int argc, char** argv) {
  PictureCommand command;
  ReplayRequest& request = command.replay;
  bool optionGiven = false, lengthGiven = false;
  opterr = 0;  // the messages are ours
  optind = 0;  // a full restart of getopt's scan
  for (;;) {
    // The '+' ends the scan at the first word that is no option, so in "OUT.png --out=A.png" both
    // words are left over. The ':' has a missing value reported as ':' instead of '?'.
    const int code = getopt_long(argc, argv, "+:h", kOptions, nullptr);
    if (code == -1) break;
    const std::string value = optarg != nullptr ? optarg : "";
    // "--out=" gives an empty optarg, not a null one. Refusing it here lets the checks after the
    // loop read an empty string as "option not given".
    if (optarg != nullptr && value.empty())
      return Bad(std::string("--") + start::LongNameOf(kOptions, code) + " needs a value");
    switch (code) {
      case 'h':
        command.action = PictureCommand::Action::kHelp;
        return command;
      case kVersion:
        command.action = PictureCommand::Action::kVersion;
        return command;
      case kReplay:
        request.recordingFile = value;
        break;
      case kOut:
        request.pictureOut = value;
        break;
      case kTimelapse:
        request.timelapseOut = value;
        break;
      case kSeconds:
        if (!ReadWhole(optarg, 1, 3600, request.seconds))
          return Bad("--seconds needs a whole number from 1 to 3600");
        // Noted apart because seconds and framesPerSecond have defaults: a given 20 looks the same
        // as none.
        lengthGiven = true;
        break;
      case kFps:
        if (!ReadWhole(optarg, 1, 50, request.framesPerSecond))
          return Bad("--fps needs a whole number from 1 to 50");
        lengthGiven = true;
        break;
      default:
        return Bad(start::OptionError(kOptions, argv, optind, code, kVersion));
    }
    optionGiven = true;
  }
  const int words = argc - optind;
  // A bare "--" is skipped by getopt and counts as no option, so "-- -x.png" still walks into a
  // file whose name starts with a dash.
  if (!optionGiven) {
    if (words != 1) return Bad(words == 0 ? "no OUT.png" : "one OUT.png only");
    command.action = PictureCommand::Action::kWalk;
    command.walkOut = argv[optind];
    return command;
  }
  if (words > 0) return Bad("unexpected argument '" + start::Printable(argv[optind]) + "'");
  if (request.recordingFile.empty()) return Bad("no --replay=PICTURE.png");
  if (request.pictureOut.empty() && request.timelapseOut.empty())
    return Bad("--replay needs --out or --timelapse");
  // Checked after the scan, so --fps may stand before --timelapse.
  if (lengthGiven && request.timelapseOut.empty())
    return Bad("--seconds and --fps are for --timelapse");
  command.action = PictureCommand::Action::kReplay;
  return command;
}

}  // namespace tools
