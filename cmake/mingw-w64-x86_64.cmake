# Cross-compiling for 64-bit Windows with mingw-w64 (posix threads, as
# GoogleTest needs them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

if(NOT CORVELLE_MINGW_CXX)
  find_program(CORVELLE_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++ REQUIRED)
endif()
if(NOT CORVELLE_MINGW_WINDRES)
  find_program(CORVELLE_MINGW_WINDRES NAMES x86_64-w64-mingw32-windres REQUIRED)
endif()
string(REGEX REPLACE "g\\+\\+" "gcc" corvelle_mingw_cc "${CORVELLE_MINGW_CXX}")
set(CMAKE_C_COMPILER "${corvelle_mingw_cc}")
set(CMAKE_CXX_COMPILER "${CORVELLE_MINGW_CXX}")
set(CMAKE_RC_COMPILER "${CORVELLE_MINGW_WINDRES}")

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
