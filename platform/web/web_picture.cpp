// The saved picture's file name and its key recording, asked for by the page when it saves
// (Ctrl+S or its button).
//
// The name is the desktop's (PictureFileName: "spray-YYYY-MM-DD-HHMMSS.png" in local time, which
// the browser gives as the page's time zone). A page cannot see the downloads folder, so the
// desktop's "-2", "-3", ... for a name already taken is given to pictures saved within the same
// second instead; the browser itself renames any other clash.
#include <emscripten.h>

#include <ctime>
#include <string>

#include "picture_file.h"
#include "record/session.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* spray_picture_name() {
  static std::string name;
  static std::time_t lastSecond = -1;
  static int attempt = 0;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  attempt = now == lastSecond ? attempt + 1 : 1;
  lastSecond = now;
  name = picture::PictureFileName(local, attempt);
  return name.c_str();
}

// The key recording up to the frame shown (record/recording_text.h), for the PNG's text chunk.
extern "C" EMSCRIPTEN_KEEPALIVE const char* spray_recording_text() {
  static std::string text;
  text = platform::record::RecordedTextSoFar();
  return text.c_str();
}
