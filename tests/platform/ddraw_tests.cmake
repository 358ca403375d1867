# Tests of the DirectDraw core.
spray_add_test(ddraw_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ddraw_test_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ddraw_objects_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ddraw_surface_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ddraw_palette_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ddraw_injected_test.cpp)
