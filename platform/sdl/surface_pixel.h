// Writing one pixel value, as PixelValue gives it, into a surface of 1 to 4 bytes per pixel.
#pragma once

#include <SDL.h>

#include <cstring>

namespace sdl_device {

inline void PutPixel(Uint8* at, Uint32 value, int bytesPerPixel) {
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
  std::memcpy(at, reinterpret_cast<const Uint8*>(&value) + (4 - bytesPerPixel), bytesPerPixel);
#else
  std::memcpy(at, &value, static_cast<std::size_t>(bytesPerPixel));
#endif
}

}  // namespace sdl_device
