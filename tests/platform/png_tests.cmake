# Tests of picture files: the indexed PNG and the crash-safe file it is written to.
find_package(PNG REQUIRED)
spray_add_test(png_file_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/png_file_test.cpp
  LIBS spray::png PNG::PNG)

# The key recording in a picture file: written, read back, and every bad file refused.
find_package(ZLIB REQUIRED)
spray_add_test(recording_file_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/recording_file_test.cpp
  LIBS spray::png PNG::PNG ZLIB::ZLIB)
