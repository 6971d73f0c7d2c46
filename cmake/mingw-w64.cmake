# Cross-compiles for Windows with Debian's mingw-w64; included by the per-architecture toolchain
# files, which set GMVIN_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR first.
#
# - The posix thread model (the *-posix compilers), since std::thread and std::mutex need it.
# - The C and C++ runtimes are linked statically, so that the programs need no DLL beside them.
# - Wine is the emulator that runs the built programs: ctest runs the tests under Wine. The
#   wrapper gives Wine a prefix of its own inside the build tree (see tests/windows/wine-run).
set(CMAKE_SYSTEM_NAME Windows)

find_program(CMAKE_C_COMPILER ${GMVIN_MINGW_TRIPLE}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${GMVIN_MINGW_TRIPLE}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${GMVIN_MINGW_TRIPLE}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${GMVIN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine-run)
