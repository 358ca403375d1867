// The program's command-line options, read by the start-up code before the entry function runs.
//
// The options only choose how the device shows the screen (platform::DeviceSettings); the
// program's entry function still gets the command line and ignores it. --help and --version
// answer on standard output and end the program at once; a wrong option or value is reported on
// standard error with the usage and ends it with 2. Neither needs a display; --help asks the
// display, when one is named, for the monitors that --monitor=N counts (monitor_list.h), and a
// --monitor=N beyond them is refused with one line and 2 before the program starts.
#pragma once

#include <string>

#include "device_settings.h"

namespace start {

struct CommandLine {
  enum class Action {
    kRun,       // start the program with `settings`
    kHelp,      // print the usage and end with 0
    kVersion,   // print the version and end with 0
    kBadUsage,  // print `error` and the usage on standard error and end with 2
  };
  Action action = Action::kRun;
  platform::DeviceSettings settings;
  std::string replayFile;  // --replay: a saved picture whose recording is played first
  int replaySpeed = 1;     // --speed, 1 to 1000
  std::string error;       // one line, without the program's name
};

// Reads the options in argv[1 .. argc - 1] (argv as main() receives it).
CommandLine ReadCommandLine(int argc, char** argv);

// Acts on the command line: hands the settings to the device (and a replay's recording, read and
// checked, to the platform core) and returns true when the program is to run; otherwise prints
// what the options asked for (or why the recording is refused) and returns false with the exit
// code.
bool TakeCommandLine(int argc, char** argv, int& exitCode);

}  // namespace start
