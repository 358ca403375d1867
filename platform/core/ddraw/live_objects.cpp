// The lists of live DirectDraw objects, and ResetDirectDraw.
#include "ddraw/live_objects.h"

#include "common/reset.h"
#include "ddraw/direct_draw_object.h"
#include "ddraw/palette.h"
#include "ddraw/surface.h"

namespace platform::ddraw {

LiveObjects& State() {
  static LiveObjects state;
  return state;
}

}  // namespace platform::ddraw

// Frees every object whatever its count. The objects' destructors free only their own memory (the
// cascade of references lives in Release), so the order does not matter. The device is not told:
// its own reset follows.
void platform::ResetDirectDraw() {
  ddraw::LiveObjects& live = ddraw::State();
  for (ddraw::Surface* surface : live.surfaces) delete surface;
  for (ddraw::Palette* palette : live.palettes) delete palette;
  for (ddraw::DirectDrawObject* directDraw : live.directDraws) delete directDraw;
  live = ddraw::LiveObjects{};
}
