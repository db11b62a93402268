# Cross-building for 64-bit Windows with Debian's mingw-w64 (POSIX threads,
# for std::thread and std::mutex).  Tests run under Wine:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PINORAMA_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${PINORAMA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PINORAMA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PINORAMA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PINORAMA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No DLL beside the program but Windows' own.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(PINORAMA_WINE wine)
  if(PINORAMA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PINORAMA_WINE})
  endif()
endif()
