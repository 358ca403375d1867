// Every DirectDraw object, surface and palette not yet freed.
//
// The lists let a call check that a pointer it is handed names a live object (instead of
// following a stale one), let a freed DirectDraw object mark its surfaces lost, and let
// ResetDirectDraw free whatever a test left behind; one DirectDraw object lives at a time.
#pragma once

#include <vector>

namespace platform::ddraw {

class DirectDrawObject;
class Surface;
class Palette;

struct LiveObjects {
  std::vector<DirectDrawObject*> directDraws;
  std::vector<Surface*> surfaces;
  std::vector<Palette*> palettes;
};

LiveObjects& State();

// Removes one object from its list.
template <class T>
void Forget(std::vector<T*>& list, const T* object) {
  std::erase(list, object);
}

}  // namespace platform::ddraw
