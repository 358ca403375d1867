// The one line for an option getopt_long refused; see option_errors.h.
#include "option_errors.h"

#include "printable.h"

namespace start {

const char* LongNameOf(const option* options, int value) {
  for (const option* o = options; o->name != nullptr; ++o)
    if (o->val == value) return o->name;
  return "";
}

std::string OptionError(const option* options, char** argv, int index, int code,
                        int firstLongOnly) {
  if (code == ':')
    return std::string("option '--") + LongNameOf(options, optopt) + "' needs a value";
  // A known option given a value: only a long one can be (-h with a value would be "--help=").
  if (optopt >= firstLongOnly || optopt == 'h')
    return std::string("option '--") + LongNameOf(options, optopt) + "' takes no value";
  if (optopt != 0)
    return "unknown option '-" + Printable(std::string(1, static_cast<char>(optopt))) + "'";
  std::string word = index > 0 ? argv[index - 1] : "";
  const std::size_t equals = word.find('=');
  if (equals != std::string::npos) word.resize(equals);
  return "unknown option '" + Printable(word) + "'";
}

}  // namespace start
