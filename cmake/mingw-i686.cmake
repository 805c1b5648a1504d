# Cross-compiling for 32-bit Windows with Debian's MinGW-w64. The -posix compilers give std::thread
# and std::mutex (the win32 thread model has neither).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(FW_MINGW i686-w64-mingw32)
set(CMAKE_C_COMPILER ${FW_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FW_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${FW_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${FW_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
