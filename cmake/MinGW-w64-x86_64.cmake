# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers. The posix thread model is
# the one whose run-time has std::thread, std::mutex and std::async, which the program uses.
#
# The libraries the programs link come from the folder that scripts/windows/build-sysroot.sh fills;
# the environment variable ZORBIN_WINDOWS_SYSROOT names it (an environment variable rather than a
# cache entry, so that CMake's trial compilations see it too).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_AR ${mingw_triple}-gcc-ar-posix CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${mingw_triple}-gcc-ranlib-posix CACHE FILEPATH "Archive indexer")

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
if(DEFINED ENV{ZORBIN_WINDOWS_SYSROOT})
    list(PREPEND CMAKE_FIND_ROOT_PATH "$ENV{ZORBIN_WINDOWS_SYSROOT}")
    # pkg-config must read the Windows libraries' .pc files only: the build machine's would bring
    # Linux headers.
    set(ENV{PKG_CONFIG_LIBDIR} "$ENV{ZORBIN_WINDOWS_SYSROOT}/lib/pkgconfig:/usr/${mingw_triple}/lib/pkgconfig")
    set(ENV{PKG_CONFIG_PATH} "")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
