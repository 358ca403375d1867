# Tests of the picture module, which needs no display: the diff of each frame against the shadow
# and what the presenter converts and sends, where each scaling choice puts the picture, the size
# of the Alt+Enter window, the pixel values of a true-colour screen, and the Wayland buffer in
# device pixels.
spray_add_test(picture_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/shadow_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/presenter_test.cpp ${CMAKE_CURRENT_LIST_DIR}/picture_layout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_factor_test.cpp ${CMAKE_CURRENT_LIST_DIR}/pixel_value_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/device_pixels_test.cpp
  LIBS spray::picture)
