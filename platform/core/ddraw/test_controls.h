// Test controls of the DirectDraw core, offered to tests through a device's own controls.
#pragma once

namespace platform::ddraw {

// Whether a failed CreateSurface leaves a (lost) surface in the caller's reference, which the
// caller must then release, instead of clearing it. Off after ResetDirectDraw.
void LeaveSurfaceOnFailedCreate(bool leave);

// How many objects are alive: created and not yet freed by their last Release.
struct LiveCounts {
  int directDraws;
  int surfaces;
  int palettes;
};
LiveCounts CountLive();

}  // namespace platform::ddraw
