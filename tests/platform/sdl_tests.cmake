# Tests of the SDL device's pieces that need no display: where F12 saves the picture and how, and
# which SDL needs the keyboard-map guards.
# They link the SDL device itself, so not through spray_add_test (which links the headless one).
if(TARGET spray::sdl)
  find_package(PNG REQUIRED)
  find_package(SDL2 REQUIRED)
  add_executable(sdl_device_tests picture_file_test.cpp keymap_guard_version_test.cpp
    monitor_choice_test.cpp)
  target_include_directories(sdl_device_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/desktop
    ${PROJECT_SOURCE_DIR}/platform/desktop/wayland)
  target_link_libraries(sdl_device_tests PRIVATE spray::sdl PNG::PNG SDL2::SDL2 GTest::gtest
    GTest::gtest_main spray::options)
  gtest_discover_tests(sdl_device_tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 60 ENVIRONMENT "LC_ALL=C;TZ=UTC;HOME=${CMAKE_CURRENT_BINARY_DIR}")
endif()
