# Tests of the desktop device's pieces that need no display: where F12 saves the picture and how,
# which monitor X11 takes, and the X image's shared memory made ahead.
# They link the desktop device itself, so not through spray_add_test (which links the headless one).
if(TARGET spray::desktop)
  find_package(PNG REQUIRED)
  add_executable(desktop_device_tests picture_file_test.cpp
    monitor_choice_test.cpp shared_segment_test.cpp)
  target_include_directories(desktop_device_tests PRIVATE ${PROJECT_SOURCE_DIR}/platform/desktop
    ${PROJECT_SOURCE_DIR}/platform/desktop/wayland)
  target_link_libraries(desktop_device_tests PRIVATE spray::desktop PNG::PNG GTest::gtest
    GTest::gtest_main spray::options)
  gtest_discover_tests(desktop_device_tests
    DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 60 ENVIRONMENT "LC_ALL=C;TZ=UTC;HOME=${CMAKE_CURRENT_BINARY_DIR}")
endif()
