# Cross-builds for arm64 (aarch64 Linux) with Debian's cross compiler and the arm64 libraries of
# multiarch (scripts/setup-arm64 installs both); ctest runs the tests under qemu-user:
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake ...
# A prefix of arm64 libraries of our own (scripts/setup-arm64's Bullet) is given with
# -DCMAKE_PREFIX_PATH=DIR, where find_package and pkg-config look first.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The toolchain's own files, then multiarch's (/usr/lib/aarch64-linux-gnu, /usr/include): the
# libraries and packages come from there, the programs (pkg-config, code generators) from the
# host. The prefixes given (CMAKE_PREFIX_PATH) are roots too, so that the libraries in a prefix of
# our own are found where they are.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(PKG_CONFIG_EXECUTABLE /usr/bin/aarch64-linux-gnu-pkg-config CACHE FILEPATH "")
# Not with -L /usr/aarch64-linux-gnu: that holds the cross toolchain's own loader, which then
# loads multiarch's newer libc and hangs in oneTBB's threads; plain qemu uses multiarch's loader.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64)
