// The names of saved pictures, by the local date and time: the same on every system.
#include <ctime>
#include <string>

#include "picture_file.h"

namespace picture {

std::string PictureFileName(const std::tm& when, int attempt) {
  char stamp[32];
  if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &when) == 0) stamp[0] = '\0';
  std::string name = std::string("spray-") + stamp;
  if (attempt > 1) {
    // Appended piece by piece: "-" + std::to_string(...) makes GCC 12 warn (-Wrestrict) about
    // an overlap that cannot happen in its inlined string code.
    name += '-';
    name += std::to_string(attempt);
  }
  return name + ".png";
}

}  // namespace picture
