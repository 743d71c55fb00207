# Cross-compiling for 32-bit Windows (the release) with Debian's mingw-w64. The win32 thread
# model: the posix one brings libwinpthread, whose imports (GetTickCount64 among them) Windows XP
# and 2000 lack, and the program runs one thread.
set(mingw_processor i686)
set(mingw_thread_model win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
