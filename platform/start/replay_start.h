// --replay: the saved picture's recording read, checked and handed to the platform core before
// the program starts, so that a file that cannot be replayed is refused before any window opens.
#pragma once

#include <string>

namespace start {

// False with one line naming the file and what is wrong with it.
bool StartReplay(const std::string& file, int speed, std::string& why);

}  // namespace start
