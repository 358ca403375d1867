# Tests of the window-system core.
spray_add_test(win_core_tests
  SOURCES win_classes_test.cpp win_windows_test.cpp win_queue_test.cpp win_services_test.cpp)
