// The page's start-up code: hands the page to the program's entry function and tells the page
// when it has ended and with what result. A page has no command line; the program is given an
// empty one. A key recording the page opened (a dropped picture, a shared link) is checked and
// replayed first, as spray --replay does; one that cannot be read ends the program with 2.
#include <string>
#include <utility>

#include "record/recording_text.h"
#include "record/session.h"
#include "web_page.h"
#include "win/kernel.h"
#include "win/messages.h"

int main() {
  std::string text;
  if (web_device::PageRecording(text)) {
    platform::record::KeyRecording recording;
    std::string why;
    if (!platform::record::ReadRecordingText(text, recording, why)) {
      web_device::PageRefused(why);
      web_device::PageEnded(2);
      return 2;
    }
    platform::record::StartReplay(std::move(recording), 1);
  }
  char noArguments[] = "";
  const int status = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
  web_device::PageEnded(status);
  return status;
}
