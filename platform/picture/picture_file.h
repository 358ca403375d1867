// Where a saved picture goes: the user's pictures folder and the picture's file name.
//
// The folder is the one xdg-user-dirs names: XDG_PICTURES_DIR from the environment when it is
// set, else the XDG_PICTURES_DIR line of ${XDG_CONFIG_HOME:-~/.config}/user-dirs.dirs, else
// ~/Pictures; a user-dirs.dirs that is no plain file of at most 64 KB (a FIFO, a device, a huge
// file) counts as missing, and is neither waited on nor read. Names follow the local date and time, with -2, -3, ... for pictures saved within
// the same second. Text and one file read, no window system.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace picture {

// The pictures folder that the text of a user-dirs.dirs file names, with $HOME expanded to
// `home`; "" when it names none. Read as xdg-user-dirs reads it: the last XDG_PICTURES_DIR line
// counts, its quoted value is "$HOME/..." or an absolute path, and a backslash takes the next
// character as it is.
std::string PicturesDirFromUserDirs(std::string_view text, std::string_view home);

// What the lookup reads from the environment; null or empty means unset.
struct FolderEnvironment {
  const char* picturesDir;  // XDG_PICTURES_DIR
  const char* configHome;   // XDG_CONFIG_HOME
  const char* home;         // HOME, else the user's home from the password database
};
FolderEnvironment ProcessEnvironment();

// The pictures folder for this environment; "" with the reason in `why` when there is no home
// folder to find it from.
std::string PicturesFolder(const FolderEnvironment& environment, std::string& why);

// "spray-YYYY-MM-DD-HHMMSS.png" for a picture saved at local time `when`; attempt n > 1 (a name
// already taken) adds "-n" before ".png".
std::string PictureFileName(const std::tm& when, int attempt);

}  // namespace picture
