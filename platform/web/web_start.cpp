// The page's start-up code: hands the page to the program's entry function and tells the page
// when it has ended and with what result. A page has no command line; the program is given an
// empty one.
#include "web_page.h"
#include "win/kernel.h"
#include "win/messages.h"

int main() {
  char noArguments[] = "";
  const int status = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
  web_device::PageEnded(status);
  return status;
}
