# Cross-compiling for 64-bit Windows (what the tests run under wine64) with Debian's mingw-w64.
# The posix thread model: GoogleTest needs std::mutex, which GCC 12's win32 thread model lacks.
set(mingw_processor x86_64)
set(mingw_thread_model posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
