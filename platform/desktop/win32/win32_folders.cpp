// The user's Pictures folder: Windows' Pictures known folder (FOLDERID_Pictures), wherever the
// user or an administrator moved it, as UTF-8.
#include <shlobj.h>

#include "win32_state.h"

namespace win32_device {

std::string PicturesFolder(std::string& why) {
  PWSTR path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path);
  std::string folder;
  if (SUCCEEDED(result)) folder = Utf8(path);
  CoTaskMemFree(path);
  if (folder.empty()) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
    why = std::string("Windows names no Pictures folder (") + code + ")";
  }
  return folder;
}

}  // namespace win32_device
