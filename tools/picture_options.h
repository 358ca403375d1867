// spray-picture's command line: the fixed walk into OUT.png, or --replay with its outputs.
//
// Every option takes its value as --opt=VALUE or as the next word (--opt VALUE), as spray's own
// do; --help and --version answer on standard output. A wrong command line is one line on
// standard error with the usage, exit 2.
#pragma once

#include <string>

#include "replay_run.h"

namespace tools {

struct PictureCommand {
  enum class Action {
    kWalk,      // the fixed walk into `walkOut`
    kReplay,    // `replay`
    kHelp,      // print the usage and end with 0
    kVersion,   // print the version and end with 0
    kBadUsage,  // print `error` and the usage on standard error and end with 2
  };
  Action action = Action::kBadUsage;
  std::string walkOut;
  ReplayRequest replay;
  std::string error;  // one line, without the program's name
};

extern const char* const kPictureUsage;

// Reads argv[1 .. argc - 1] (argv as main() receives it).
PictureCommand ReadPictureCommand(int argc, char** argv);

}  // namespace tools
