# Cross build for arm64 (aarch64) Linux with Debian's cross compiler and the arm64 libraries that
# scripts/bootstrap-arm64 installs beside the amd64 ones (multiarch) or unpacks into
# build/arm64-extra/root. Executables run through qemu-user, so ctest runs the tests emulated.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

get_filename_component(_pallix_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(PALLIX_ARM64_EXTRA "${_pallix_root}/build/arm64-extra/root")

# The unpacked packages first, then the multiarch tree of the machine.
set(CMAKE_FIND_ROOT_PATH "${PALLIX_ARM64_EXTRA}" "/")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only arm64 files.
set(ENV{PKG_CONFIG_LIBDIR}
    "${PALLIX_ARM64_EXTRA}/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The linker finds the unpacked libraries' dependencies; the emulator their runtime copies.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${PALLIX_ARM64_EXTRA}/usr/lib/aarch64-linux-gnu -Wl,-rpath,${PALLIX_ARM64_EXTRA}/usr/lib/aarch64-linux-gnu")
# LeakSanitizer cannot stop a process's threads under qemu-user and fails every sanitized run
# (the build runs the content tool too), so leaks are checked by the native dev build only.
# ASan reads its options from /proc/self/environ, which is qemu's own: qemu's -E would not do.
if(PALLIX_SANITIZE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env ASAN_OPTIONS=detect_leaks=0 qemu-aarch64)
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
endif()
