# Build options shared by every target of the project, as one interface target that each target
# links (spray::options), rather than global flags.
add_library(spray_options INTERFACE)
add_library(spray::options ALIAS spray_options)
target_compile_options(spray_options INTERFACE -Wall -Wextra -Wpedantic)
if(SPRAY_WERROR)
  target_compile_options(spray_options INTERFACE -Werror)
endif()
if(SPRAY_SANITIZE)
  target_compile_options(spray_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(spray_options INTERFACE -fsanitize=address,undefined)
endif()
