target_sources(platform_core_ddraw PRIVATE
  ddraw/call_result.cpp
  ddraw/direct_draw.cpp
  ddraw/live_objects.cpp
  ddraw/palette.cpp
  ddraw/surface.cpp)
