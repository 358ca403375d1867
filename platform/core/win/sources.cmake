target_sources(platform_core_win PRIVATE win/placeholder.cpp)
