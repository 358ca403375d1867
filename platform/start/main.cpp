// The process start-up code: makes the process's descriptors and signals safe (process_setup.h),
// reads the command line's options, then hands the process to the program's entry function and
// ends the process with its result, as the platform's start-up code does.
#include <string>

#include "command_line.h"
#include "process_setup.h"
#include "win/kernel.h"
#include "win/messages.h"

namespace {

// The command line without the program name, the arguments joined by single spaces; an argument
// with a space in it is quoted.
std::string CommandTail(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    std::string arg = argv[i];
    if (arg.find(' ') != std::string::npos)
      tail += '"' + arg + '"';
    else
      tail += arg;
  }
  return tail;
}

}  // namespace

int main(int argc, char** argv) {
  platform::SetUpProcess();
  int exitCode = 0;
  if (!start::TakeCommandLine(argc, argv, exitCode)) return exitCode;
  std::string commandLine = CommandTail(argc, argv);
  return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
