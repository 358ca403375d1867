target_sources(platform_core_ddraw PRIVATE ddraw/placeholder.cpp)
