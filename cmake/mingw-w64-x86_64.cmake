# Cross-compiles for 64-bit Windows with Debian's MinGW-w64; the tests run under Wine.
# NUVARO_MINGW_SELF_CONTAINED (on unless set off, as tools/build-qt-windows.sh does for Qt's
# DLLs, which share MinGW's run-time DLLs): programs linked with MinGW's run time inside, so
# that Wine needs none of its DLLs, and run under Wine when the build or a test starts them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The checks of a configuration build their test programs the same way.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NUVARO_MINGW_SELF_CONTAINED)
if(NOT DEFINED NUVARO_MINGW_SELF_CONTAINED OR NUVARO_MINGW_SELF_CONTAINED)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run.sh)
endif()
