// The device's calls into the page: each one hands over to the worker's own code (worker.js, in
// Module.page), so that what the page does stays in JavaScript. The program runs in a Web
// Worker: Module.page there draws into the canvas's OffscreenCanvas and passes the rest to the
// page by messages.
#include "web_page.h"

#include <emscripten.h>

EM_JS(int, page_width, (), { return Module.page.width(); });
EM_JS(int, page_height, (), { return Module.page.height(); });
EM_JS(void, page_take_screen, (int width, int height), { Module.page.takeScreen(width, height); });
EM_JS(int, page_canvas_width, (), { return Module.page.canvasWidth; });
EM_JS(int, page_canvas_height, (), { return Module.page.canvasHeight; });
EM_JS(void, page_canvas, (int width, int height, const void* rgba),
      { Module.page.canvas(width, height, rgba); });
EM_JS(void, page_put, (int x, int y, int width, int height),
      { Module.page.put(x, y, width, height); });
EM_JS(void, page_frame, (int x0, int y0, int x1, int y1), { Module.page.frame(x0, y0, x1, y1); });
EM_JS(void, page_set_picture, (const void* indices, int width, int height, const void* palette),
      { Module.page.setPicture(indices, width, height, palette); });
EM_JS(void, page_serve_save, (), { Module.page.serveSave(); });
// Module.page's texts by number: 0 the recording to replay at the start, 1 the one to check.
// A recording's text is Latin-1, a byte a character (as the chunk holds it): copied byte for
// byte, a zero byte or a byte past 127 included, so that the reader sees what the desktop's does.
EM_JS(int, page_text_size, (int which), {
  const text = which == 0 ? Module.page.recordingText : Module.page.textToCheck;
  return text == null ? -1 : text.length;
});
EM_JS(void, page_text_copy, (int which, char* out, int size), {
  const text = which == 0 ? Module.page.recordingText : Module.page.textToCheck;
  for (let i = 0; i < size; ++i) HEAPU8[out + i] = text.charCodeAt(i) & 0xff;
});
EM_JS(void, page_refused, (const char* why), { Module.page.refused(UTF8ToString(why)); });
EM_JS(void, page_checked, (const char* why), { Module.page.checked(UTF8ToString(why)); });
EM_JS(int, page_key_down, (int virtualKey), { return Module.page.keyDown(virtualKey); });
EM_JS(void, page_set_pointer_visible, (int visible), { Module.page.setPointerVisible(visible); });
EM_JS(void, page_ended, (int status), { Module.page.ended(status); });
EM_JS(int, page_hidden, (), { return Module.page.hidden(); });

namespace web_device {

int PageWidth() {
  return page_width();
}
int PageHeight() {
  return page_height();
}
void PageTakeScreen(int width, int height) {
  page_take_screen(width, height);
}
int PageCanvasWidth() {
  return page_canvas_width();
}
int PageCanvasHeight() {
  return page_canvas_height();
}
void PageCanvas(int width, int height, const std::uint32_t* rgba) {
  page_canvas(width, height, rgba);
}
void PagePut(int x, int y, int width, int height) {
  page_put(x, y, width, height);
}
void PageFrame(int x0, int y0, int x1, int y1) {
  page_frame(x0, y0, x1, y1);
}
void PageSetPicture(const unsigned char* indices, int width, int height, const void* palette) {
  page_set_picture(indices, width, height, palette);
}
void PageServeSave() {
  page_serve_save();
}
namespace {
bool PageText(int which, std::string& text) {
  const int size = page_text_size(which);
  if (size < 0) return false;
  text.assign(static_cast<std::size_t>(size), '\0');
  page_text_copy(which, text.data(), size);
  return true;
}
}  // namespace

bool PageRecording(std::string& text) {
  return PageText(0, text);
}
void PageRefused(const std::string& why) {
  page_refused(why.c_str());
}
bool PageRecordingToCheck(std::string& text) {
  return PageText(1, text);
}
void PageChecked(const std::string& why) {
  page_checked(why.c_str());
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
bool PageHidden() {
  return page_hidden() != 0;
}

}  // namespace web_device
