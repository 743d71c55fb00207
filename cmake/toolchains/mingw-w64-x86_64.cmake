# Cross-compiling for 64-bit Windows (what the tests run under wine64) with Debian's mingw-w64 (posix threads).
set(mingw_processor x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
