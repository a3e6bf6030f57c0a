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

# pallix_library(NAME SOURCES ... [DEPS ...])
function(pallix_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC pallix_flags ${ARG_DEPS})
endfunction()

# pallix_test(NAME SOURCES ... [DEPS ...] [FIXTURE F] [ENVIRONMENT VAR=VALUE]): one GoogleTest
# binary, each case a ctest test; FIXTURE names a ctest fixture every case requires (a server
# started once for the binary), ENVIRONMENT one more variable for the cases.
function(pallix_test name)
  cmake_parse_arguments(ARG "" "FIXTURE;ENVIRONMENT" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE pallix_flags ${ARG_DEPS} GTest::gmock GTest::gtest_main)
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
