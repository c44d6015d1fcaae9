# Shared helpers for the folder targets.

# kvt_pch(target): precompiled Qt headers for a target, when enabled.
function(kvt_pch target)
  if(KVT_PCH)
    target_precompile_headers(${target} PRIVATE
      <QtCore/QString> <QtCore/QList> <QtCore/QMap> <QtCore/QHash> <QtCore/QVariant>
      <QtCore/QDateTime> <QtCore/QObject> <QtCore/QByteArray>
      <memory> <vector> <string> <stdexcept> <map>)
  endif()
endfunction()

# kvt_test(name SOURCES ... LIBS ...): one GoogleTest executable registered with CTest.
# Tests run headless and with the test mode of QStandardPaths, so no user setting is touched.
function(kvt_test name)
  _kvt_gtest(${name} kvt_test_support ${ARGN})
endfunction()

# kvt_gui_test(name SOURCES ... LIBS ...): kvt_test for widget tests: its main creates a
# QApplication (offscreen platform) instead of a QCoreApplication.
function(kvt_gui_test name)
  _kvt_gtest(${name} kvt_test_support_gui ${ARGN})
endfunction()

function(_kvt_gtest name support)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${support} GTest::gtest GTest::gmock)
  kvt_register_gtest(${name})
endfunction()

# kvt_register_gtest(name [SUFFIX suffix] [ARGS arg...]): registers a GoogleTest executable with
# CTest. By default the executable is one CTest test that runs all its cases in one process:
# starting a process per case (Qt, the sanitizers' run-time) cost more than most cases themselves.
# With -DKVT_TEST_PER_CASE=ON every case is a CTest test of its own (ctest -R picks single cases).
function(kvt_register_gtest name)
  cmake_parse_arguments(ARG "" "SUFFIX" "ARGS" ${ARGN})
  if(KVT_TEST_PER_CASE)
    set(extra)
    if(ARG_SUFFIX)
      list(APPEND extra TEST_SUFFIX "${ARG_SUFFIX}")
    endif()
    if(ARG_ARGS)
      list(APPEND extra EXTRA_ARGS ${ARG_ARGS})
    endif()
    gtest_discover_tests(${name} ${extra}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    add_test(NAME ${name}${ARG_SUFFIX} COMMAND ${name} ${ARG_ARGS})
    set_tests_properties(${name}${ARG_SUFFIX} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 1800)
  endif()
endfunction()

# kvt_test_tz(name [ZONES zone...]): registers the tests of an existing test executable once more
# under other time zones (Europe/Berlin and America/Sao_Paulo unless ZONES names others), for
# suites that compute with dates. The zone reaches the test as "--kvt-tz=ZONE", which the test
# main turns into TZ before anything reads the clock: a list of several variables in the
# ENVIRONMENT property does not survive test discovery.
function(kvt_test_tz name)
  cmake_parse_arguments(ARG "" "" "ZONES" ${ARGN})
  if(NOT ARG_ZONES)
    set(ARG_ZONES Europe/Berlin America/Sao_Paulo)
  endif()
  foreach(tz IN LISTS ARG_ZONES)
    string(REPLACE "/" "_" suffix ${tz})
    kvt_register_gtest(${name} SUFFIX ".${suffix}" ARGS "--kvt-tz=${tz}")
  endforeach()
endfunction()

# kvt_benchmark(name SOURCES ... LIBS ...): a Google Benchmark executable; built, not run, by CI.
function(kvt_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kvt_bench_main)
endfunction()


# kvt_core_library(name SOURCES...): a core folder's code. It is compiled once, position
# independent, as the object library name_objects, which the shared library Ostrel (importlib/)
# bundles; `name` itself is what everything above the core links: Ostrel, so that one copy of the
# core lives in a process. Core folders link each other's name_objects targets.
function(kvt_core_library name)
  add_library(${name}_objects OBJECT ${ARGN})
  target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY KVT_CORE_OBJECT_LIBRARIES ${name}_objects)
  add_library(${name} INTERFACE)
  if(NOT name STREQUAL "kvt_sdk")
    target_link_libraries(${name} INTERFACE Ostrel)
  endif()
endfunction()
