// Words from the command line made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace start {

// `text` with every byte a terminal could take as a control written out instead: the C0 controls
// and DEL as \n, \t, \r, \e or \xHH, a backslash as \\, the C1 controls (U+0080 to U+009F) and
// each byte that is not part of a well-formed UTF-8 character as \xHH. Printable text, UTF-8
// letters included, stays as it is.
std::string Printable(std::string_view text);

}  // namespace start
