# GoogleTest for both kinds of build: Debian's package natively, and built from its
# sources with the cross compiler for Windows, whose tests CTest runs through Wine. On
# Windows itself the toolchain's own GoogleTest package is found instead.
set(TESSARO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for cross builds")
if(CMAKE_CROSSCOMPILING AND EXISTS ${TESSARO_GOOGLETEST_SOURCE})
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${TESSARO_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # The tests' own code needs no more optimisation than the tests do (see tessaro_add_test).
  foreach(library gtest gtest_main gmock gmock_main)
    target_compile_options(${library} PRIVATE -O1)
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# tessaro_add_test(NAME SOURCES... [WHOLE_UNDER_WINE] [LIBRARIES libs...] [LABELS labels...]
#                  [SCALED_SUITES suites...])
# WHOLE_UNDER_WINE: a program of pure code, which needs no process of its own for each case,
# runs as one test under Wine, where every start costs time (most where 32-bit code is
# emulated); its output names any case that fails.
# SCALED_SUITES: test suites whose cases, their parameterised instances with them, need a
# session whose screen's DPI is not 96; they carry the label "scaled" too, and
# scripts/test-scaled runs them in its sessions at 150 % and 200 %.
function(tessaro_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WHOLE_UNDER_WINE" "" "SOURCES;LIBRARIES;LABELS;SCALED_SUITES")
  add_executable(${name} ${arg_SOURCES} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gmock GTest::gtest_main)
  # A test file's compile time goes on GoogleTest's and Windows' headers, read once for every
  # program of the build, and on optimising the code of its macros, which a test does not need:
  # the code under test keeps the build's own optimisation.
  target_compile_options(${name} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1> -Winvalid-pch)
  get_property(headers_from GLOBAL PROPERTY tessaro_test_headers)
  if(headers_from)
    target_precompile_headers(${name} REUSE_FROM ${headers_from})
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>
                              $<$<BOOL:${WIN32}>:${PROJECT_SOURCE_DIR}/platform/Windows.h>)
    set_property(GLOBAL PROPERTY tessaro_test_headers ${name})
  endif()
  # A case that hangs fails under its own name instead of holding up the whole run: the slowest
  # take a few seconds, many times that where 32-bit code is emulated.
  set(timeout TIMEOUT 300)
  if(arg_WHOLE_UNDER_WINE AND CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}" ${timeout})
    return()
  endif()
  # Windows tests share one display and one mouse, so they never run side by side.
  set(lock)
  if(CMAKE_CROSSCOMPILING)
    set(lock RESOURCE_LOCK wine-display)
  endif()
  # Listed when CTest runs, so that Windows tests are enumerated inside the Wine session.
  # Instances of parameterised tests carry names of their own, not dumps of their values.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES LABELS "${arg_LABELS}" ${timeout} ${lock})
  # The cases are known only when CTest lists them: a script of CTest's, read after the list,
  # labels those of the suites named, as Suite.Case or Instance/Suite.Case/Value.
  if(arg_SCALED_SUITES)
    list(JOIN arg_SCALED_SUITES "|" suites)
    set(labels "${arg_LABELS};scaled")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_scaled.cmake)
    file(CONFIGURE OUTPUT ${script} @ONLY CONTENT [=[
foreach(test IN LISTS @name@_TESTS)
  if(test MATCHES "^([^./]+/)?(@suites@)\\.")
    set_tests_properties("${test}" PROPERTIES LABELS "@labels@")
  endif()
endforeach()
]=])
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
  endif()
endfunction()
