# Cross-compiling for 32-bit Windows (the release) with Debian's mingw-w64 (posix threads).
set(mingw_processor i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
