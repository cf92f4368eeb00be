# Cross-compiles the game for aarch64 with Debian's g++-aarch64-linux-gnu against a folder of
# Debian's arm64 packages unpacked by scripts/replay-builds.sh (-DUPDRAFT_ARM64_ROOT=DIR), so the
# host's own packages stay as they are.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES UPDRAFT_ARM64_ROOT)
if(NOT UPDRAFT_ARM64_ROOT)
  message(FATAL_ERROR "aarch64 builds need -DUPDRAFT_ARM64_ROOT=DIR (the unpacked arm64 packages)")
endif()
set(CMAKE_FIND_ROOT_PATH ${UPDRAFT_ARM64_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
string(JOIN " " link_flags -L${UPDRAFT_ARM64_ROOT}/usr/lib/aarch64-linux-gnu
       -Wl,-rpath-link,${UPDRAFT_ARM64_ROOT}/usr/lib/aarch64-linux-gnu
       -Wl,-rpath-link,${UPDRAFT_ARM64_ROOT}/lib/aarch64-linux-gnu
       -Wl,-rpath-link,${UPDRAFT_ARM64_ROOT}/usr/lib/aarch64-linux-gnu/pulseaudio)
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_C_STANDARD_INCLUDE_DIRECTORIES ${UPDRAFT_ARM64_ROOT}/usr/include/aarch64-linux-gnu)
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${UPDRAFT_ARM64_ROOT}/usr/include/aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "${UPDRAFT_ARM64_ROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${UPDRAFT_ARM64_ROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${UPDRAFT_ARM64_ROOT}")
