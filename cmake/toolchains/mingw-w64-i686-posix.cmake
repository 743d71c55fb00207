# Cross-compiling the 32-bit test programs (the core tests, the window's test driver), which run
# under 32-bit Wine beside the release program. The posix thread model, as for the x86_64 tests:
# GoogleTest needs std::mutex, which GCC 12's win32 thread model lacks.
set(mingw_processor i686)
set(mingw_thread_model posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
