# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread
# flavour: std::thread and std::mutex work). The libraries built for Windows by
# the project's scripts live in a cache folder outside the clone
# (TERNOLK_WINDOWS_CACHE, default ~/.cache/ternolk-windows): deps/ from
# scripts/windows-deps.sh, qt/ from scripts/windows-qt.sh. TERNOLK_WINDOWS_PREFIX
# names further prefixes. Programs run through scripts/wine-run.sh (wine with a
# private prefix), so ctest runs the Windows tests here.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TERNOLK_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TERNOLK_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TERNOLK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TERNOLK_MINGW}-windres)
set(CMAKE_AR ${TERNOLK_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${TERNOLK_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT TERNOLK_WINDOWS_CACHE)
  if(DEFINED ENV{TERNOLK_WINDOWS_CACHE})
    set(TERNOLK_WINDOWS_CACHE $ENV{TERNOLK_WINDOWS_CACHE})
  else()
    set(TERNOLK_WINDOWS_CACHE $ENV{HOME}/.cache/ternolk-windows)
  endif()
endif()
if(NOT TERNOLK_WINDOWS_PREFIX AND DEFINED ENV{TERNOLK_WINDOWS_PREFIX})
  set(TERNOLK_WINDOWS_PREFIX $ENV{TERNOLK_WINDOWS_PREFIX})
endif()
# try_compile projects see these too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TERNOLK_WINDOWS_CACHE TERNOLK_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${TERNOLK_MINGW} ${TERNOLK_WINDOWS_PREFIX})
foreach(part deps qt)
  if(EXISTS ${TERNOLK_WINDOWS_CACHE}/${part})
    list(APPEND CMAKE_FIND_ROOT_PATH ${TERNOLK_WINDOWS_CACHE}/${part})
  endif()
endforeach()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
