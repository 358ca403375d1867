# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads g++), for
# scripts/windows.sh. The libraries the build needs (zlib from libz-mingw-w64-dev, libpng and
# giflib cross-built by the script) are looked for in the toolchain's own folder and in
# SPRAY_WINDOWS_DEPS, never in the machine's Linux folders.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 $ENV{SPRAY_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static libraries only: the programs are single files that need no DLL beside them.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
# Statically linked, the C++ runtime and winpthreads included (without it the programs end with
# exit code 53 under Wine, a DLL missing, and no message).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The static zlib: FindZLIB would otherwise take the import library of zlib1.dll.
set(ZLIB_LIBRARY /usr/x86_64-w64-mingw32/lib/libz.a CACHE FILEPATH "zlib for Windows, static")
set(ZLIB_INCLUDE_DIR /usr/x86_64-w64-mingw32/include CACHE PATH "zlib's headers for Windows")
