// The page's start-up code: hands the page to the program's entry function and tells the page
// when it has ended and with what result. A page has no command line; the program is given an
// empty one. A key recording the page opened (a dropped picture, a shared link) is checked and
// replayed first, as spray --replay does; one that cannot be read ends the program with 2. The
// page has a recording it is about to open checked first (spray_check_recording), so that one
// that would be refused leaves the painting on the screen as it is.
#include <emscripten.h>

#include <string>
#include <utility>

#include "record/recording_text.h"
#include "record/session.h"
#include "web_page.h"
#include "win/kernel.h"
#include "win/messages.h"

// Checks the recording the page is about to open, between two frames of the running program
// (or after it has ended), and tells the page why it cannot be replayed, or "" when it can.
extern "C" EMSCRIPTEN_KEEPALIVE void spray_check_recording() {
  std::string text;
  if (!web_device::PageRecordingToCheck(text)) return;
  platform::record::KeyRecording recording;
  std::string why;
  web_device::PageChecked(platform::record::ReadRecordingText(text, recording, why) ? "" : why);
}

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
