# Compiler flags and the helpers every folder uses to declare its library and its tests.

add_library(pallix_flags INTERFACE)
target_compile_options(pallix_flags INTERFACE -Wall -Wextra -Wnon-virtual-dtor -Wno-missing-field-initializers)
if(PALLIX_WERROR)
  target_compile_options(pallix_flags INTERFACE -Werror)
endif()
if(PALLIX_SANITIZE)
  target_compile_options(pallix_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(pallix_flags INTERFACE -fsanitize=address,undefined)
  # clang 14's function-type check cannot be assembled in optimised coroutines ("Cannot
  # represent a difference across sections"); the routines of the app are coroutines.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(pallix_flags INTERFACE -fno-sanitize=function)
  endif()
endif()
target_include_directories(pallix_flags INTERFACE ${PROJECT_SOURCE_DIR})
# Debug builds link with lld where it is installed: their test executables are large (debug
# information, the sanitizers) and ld.bfd took three times as long over each.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT CMAKE_CROSSCOMPILING)
  find_program(PALLIX_LLD ld.lld)
  if(PALLIX_LLD)
    target_link_options(pallix_flags INTERFACE -fuse-ld=lld)
  endif()
endif()

# Precompiled headers in gcc debug builds: the standard headers most files include (and
# GoogleTest in the tests) are parsed once per build, not once per file, a fifth of a debug
# build's time. Not in optimised builds: gcc forgets there that code inlined from them is a
# system header's and warns about it (-Wstringop-overread in std::string_view::find), so the
# release build would no longer be the one a newcomer's warnings are checked on. Not with
# clang, whose optimised fuzz build hardly gains (its time is in code generation), nor, untried,
# in the arm64 cross builds. A file compiled with options of its own (-O2 in a debug build)
# sets SKIP_PRECOMPILE_HEADERS.
option(PALLIX_PCH "Precompiled standard and GoogleTest headers (gcc debug builds)" ON)
set(PALLIX_PCH_ACTIVE OFF)
if(PALLIX_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Debug"
   AND NOT CMAKE_CROSSCOMPILING)
  set(PALLIX_PCH_ACTIVE ON)
endif()
# ccache takes a file built on a precompiled header from its cache only when told that the
# header's macros and time stamps may be trusted (the header is rebuilt when its inputs change).
if(PALLIX_PCH_ACTIVE AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()
set(pallix_pch_std_headers
  <algorithm> <array> <chrono> <cstdint> <cstring> <filesystem> <fstream> <functional> <map>
  <memory> <mutex> <optional> <sstream> <stdexcept> <string> <string_view> <thread> <utility>
  <vector>)
# pallix_use_pch(TARGET [TEST]): TARGET takes the shared header of the libraries, or with
# TEST the tests' one (made on first use: GoogleTest is found after this file is read).
function(pallix_use_pch name)
  if(NOT PALLIX_PCH_ACTIVE)
    return()
  endif()
  set(anchor ${PROJECT_BINARY_DIR}/pallix_pch_anchor.cpp)
  if(NOT EXISTS ${anchor})
    file(WRITE ${anchor} "// Compiled only to make the shared precompiled headers.\n")
  endif()
  if("${ARGN}" STREQUAL "TEST")
    set(pch pallix_test_pch)
    if(NOT TARGET ${pch})
      add_library(${pch} STATIC ${anchor})
      target_link_libraries(${pch} PRIVATE pallix_flags GTest::gmock GTest::gtest)
      target_precompile_headers(${pch} PRIVATE ${pallix_pch_std_headers}
        <gmock/gmock.h> <gtest/gtest.h>)
    endif()
  else()
    set(pch pallix_pch)
    if(NOT TARGET ${pch})
      add_library(${pch} STATIC ${anchor})
      target_link_libraries(${pch} PRIVATE pallix_flags)
      target_precompile_headers(${pch} PRIVATE ${pallix_pch_std_headers})
    endif()
  endif()
  target_precompile_headers(${name} REUSE_FROM ${pch})
endfunction()

# pallix_library(NAME SOURCES ... [DEPS ...])
function(pallix_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC pallix_flags ${ARG_DEPS})
  pallix_use_pch(${name})
endfunction()

# pallix_test(NAME SOURCES ... [DEPS ...] [FIXTURE F] [ENVIRONMENT VAR=VALUE]): one GoogleTest
# binary, each case a ctest test; FIXTURE names a ctest fixture every case requires (a server
# started once for the binary), ENVIRONMENT one more variable for the cases.
function(pallix_test name)
  cmake_parse_arguments(ARG "" "FIXTURE;ENVIRONMENT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE pallix_flags ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  pallix_use_pch(${name} TEST)
  # Tests are silent: one that listens chooses SDL's disk driver itself.
  set(properties ENVIRONMENT "PALLIX_RESOURCES=${PROJECT_SOURCE_DIR}/resources;SDL_AUDIODRIVER=dummy")
  if(ARG_ENVIRONMENT)
    string(REPLACE "=" "=set:" modification "${ARG_ENVIRONMENT}")
    list(APPEND properties ENVIRONMENT_MODIFICATION "${modification}")
  endif()
  if(ARG_FIXTURE)
    list(APPEND properties FIXTURES_REQUIRED ${ARG_FIXTURE})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${properties})
endfunction()

# pallix_sample_content(TARGET DIR [ARGS ...]): TARGET builds the content tool's bundles and
# catalogue into DIR (pallix-content --out DIR ARGS), once per build.
function(pallix_sample_content target dir)
  add_custom_command(
    OUTPUT ${dir}/catalogue.json
    COMMAND pallix-content --out ${dir} ${ARGN}
    DEPENDS pallix-content
    COMMENT "Building sample content into ${dir}")
  add_custom_target(${target} DEPENDS ${dir}/catalogue.json)
endfunction()
