# Tests of picture files: the indexed PNG and the crash-safe file it is written to.
find_package(PNG REQUIRED)
spray_add_test(png_file_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_file_test.cpp
  LIBS spray::png PNG::PNG)
