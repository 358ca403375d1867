// The device's calls into the page: each one hands over to the worker's own code (worker.js, in
// Module.page), so that what the page does stays in JavaScript. The program runs in a Web
// Worker: Module.page there draws into the canvas's OffscreenCanvas and passes the rest to the
// page by messages.
#include "web_page.h"

#include <emscripten.h>

EM_JS(int, page_width, (), { return Module.page.width(); });
EM_JS(int, page_height, (), { return Module.page.height(); });
EM_JS(void, page_take_screen, (int width, int height, const void* rgba),
      { Module.page.takeScreen(width, height, rgba); });
EM_JS(void, page_put, (int x, int y, int width, int height, int unlocked),
      { Module.page.put(x, y, width, height, unlocked); });
EM_JS(void, page_set_picture, (const void* indices, int width, int height, const void* palette),
      { Module.page.setPicture(indices, width, height, palette); });
EM_JS(int, page_key_down, (int virtualKey), { return Module.page.keyDown(virtualKey); });
EM_JS(void, page_set_pointer_visible, (int visible), { Module.page.setPointerVisible(visible); });
EM_JS(void, page_ended, (int status), { Module.page.ended(status); });

namespace web_device {

int PageWidth() {
  return page_width();
}
int PageHeight() {
  return page_height();
}
void PageTakeScreen(int width, int height, const std::uint32_t* rgba) {
  page_take_screen(width, height, rgba);
}
void PagePut(int x, int y, int width, int height, bool unlocked) {
  page_put(x, y, width, height, unlocked ? 1 : 0);
}
void PageSetPicture(const unsigned char* indices, int width, int height, const void* palette) {
  page_set_picture(indices, width, height, palette);
}
bool PageKeyDown(int virtualKey) {
  return page_key_down(virtualKey) != 0;
}
void PageSetPointerVisible(bool visible) {
  page_set_pointer_visible(visible ? 1 : 0);
}
void PageEnded(int status) {
  page_ended(status);
}

}  // namespace web_device
