# This build is compiled and its resources checked; it can't run on this machine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TESSARO_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
