# Tests of the SDL device's pieces that need no display: where F12 saves the picture and how,
# the size of the Alt+Enter window, where each scaling choice puts the picture, the pixel
# values of a true-colour screen, and the Wayland buffer in device pixels.
# They link the SDL device itself, so not through spray_add_test (which links the headless one).
if(TARGET spray::sdl)
  find_package(PNG REQUIRED)
  find_package(SDL2 REQUIRED)
  add_executable(sdl_device_tests sdl_picture_file_test.cpp sdl_window_factor_test.cpp
    sdl_picture_layout_test.cpp sdl_pixel_value_test.cpp sdl_device_pixels_test.cpp)
  target_include_directories(sdl_device_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/sdl)
  target_link_libraries(sdl_device_tests PRIVATE spray::sdl PNG::PNG SDL2::SDL2 GTest::gtest
    GTest::gtest_main spray::options)
  gtest_discover_tests(sdl_device_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 60 ENVIRONMENT "LC_ALL=C;TZ=UTC;HOME=${CMAKE_CURRENT_BINARY_DIR}")
endif()
