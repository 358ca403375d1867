// The one line a wrong command line gets, for what getopt_long could not take: shared by the
// programs' option readers (spray's command_line.cpp, spray-picture's picture_options.cpp).
#pragma once

#include <getopt.h>

#include <string>

namespace start {

// The long name of the option that `options` (ended by an entry of zeros) gives `value`, or "".
const char* LongNameOf(const option* options, int value);

// Why getopt_long refused a word: `code` is its '?' or ':', optopt the option it read, and
// argv[index - 1] the word it stumbled on when that was an unknown long option. Options whose
// value is `firstLongOnly` or above, and 'h', are long ones. Words are shown with Printable.
std::string OptionError(const option* options, char** argv, int index, int code, int firstLongOnly);

}  // namespace start
