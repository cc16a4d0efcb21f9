set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TESSARO_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Elsewhere than on Windows the tests run through Wine; scripts/wine-session prepares its
# prefix and display.
if(NOT CMAKE_HOST_WIN32)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec)
endif()
