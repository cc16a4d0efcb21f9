# Shared by both mingw-w64 toolchains: the posix thread model (GoogleTest needs
# std::mutex) and a static runtime, so the .exe needs no DLL beside it.
set(CMAKE_SYSTEM_NAME Windows)
# Debian names its posix-thread compilers with a -posix suffix; on Windows (MSYS2) the
# toolchain's own compilers go by the triple alone.
find_program(TESSARO_MINGW_CC NAMES ${TESSARO_MINGW_TRIPLE}-gcc-posix ${TESSARO_MINGW_TRIPLE}-gcc REQUIRED)
find_program(TESSARO_MINGW_CXX NAMES ${TESSARO_MINGW_TRIPLE}-g++-posix ${TESSARO_MINGW_TRIPLE}-g++ REQUIRED)
find_program(TESSARO_MINGW_RC NAMES ${TESSARO_MINGW_TRIPLE}-windres windres REQUIRED)
set(CMAKE_C_COMPILER ${TESSARO_MINGW_CC})
set(CMAKE_CXX_COMPILER ${TESSARO_MINGW_CXX})
set(CMAKE_RC_COMPILER ${TESSARO_MINGW_RC})
if(NOT CMAKE_HOST_WIN32)
  set(CMAKE_FIND_ROOT_PATH /usr/${TESSARO_MINGW_TRIPLE})
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
endif()
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# Elsewhere than on Windows the tests run through Wine (64-bit Wine runs the i686 build too,
# its 32-bit code emulated where the kernel runs none); scripts/wine-session prepares its
# prefix and display.
if(NOT CMAKE_HOST_WIN32)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec)
endif()
