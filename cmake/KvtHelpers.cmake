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

# kvt_quick_program(target): with -DKVT_QUICK_TESTS=ON (a build that is only tested) a test or
# benchmark program's own sources compile without optimisation; the code they exercise keeps its
# flags.
function(kvt_quick_program target)
  if(KVT_QUICK_TESTS)
    target_compile_options(${target} PRIVATE -O0)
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
  kvt_quick_program(${name})
  kvt_register_gtest(${name})
endfunction()

# kvt_register_gtest(name [SUFFIX suffix] [ARGS arg...] [SKIP filter]): registers a GoogleTest
# executable with CTest. By default the executable is one CTest test that runs all its cases in one
# process: starting a process per case (Qt, the sanitizers' run-time) cost more than most cases
# themselves. With -DKVT_TEST_PER_CASE=ON every case is a CTest test of its own (ctest -R picks
# single cases). SKIP leaves out the cases a GoogleTest filter names ("Suite.Case:Suite.*").
function(kvt_register_gtest name)
  cmake_parse_arguments(ARG "" "SUFFIX;SKIP" "ARGS" ${ARGN})
  if(KVT_TEST_PER_CASE)
    set(extra)
    if(ARG_SUFFIX)
      list(APPEND extra TEST_SUFFIX "${ARG_SUFFIX}")
    endif()
    if(ARG_ARGS)
      list(APPEND extra EXTRA_ARGS ${ARG_ARGS})
    endif()
    if(ARG_SKIP)
      list(APPEND extra TEST_FILTER "-${ARG_SKIP}")
    endif()
    gtest_discover_tests(${name} ${extra}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  else()
    set(args ${ARG_ARGS})
    if(ARG_SKIP)
      list(APPEND args "--gtest_filter=-${ARG_SKIP}")
    endif()
    add_test(NAME ${name}${ARG_SUFFIX} COMMAND ${name} ${args})
    set_tests_properties(${name}${ARG_SUFFIX} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 1800)
  endif()
endfunction()

# kvt_test_tz(name [ZONES zone...] [SKIP filter]): registers the tests of an existing test executable
# once more under other time zones (Europe/Berlin and America/Sao_Paulo unless ZONES names others),
# for suites that compute with dates. The zone reaches the test as "--kvt-tz=ZONE", which the test
# main turns into TZ before anything reads the clock: a list of several variables in the
# ENVIRONMENT property does not survive test discovery. SKIP names cases (a GoogleTest filter) that
# compute no date, such as sweeps of damaged files, and so run in the first zone only.
function(kvt_test_tz name)
  cmake_parse_arguments(ARG "" "SKIP" "ZONES" ${ARGN})
  if(NOT ARG_ZONES)
    set(ARG_ZONES Europe/Berlin America/Sao_Paulo)
  endif()
  set(skip)
  if(ARG_SKIP)
    set(skip SKIP "${ARG_SKIP}")
  endif()
  foreach(tz IN LISTS ARG_ZONES)
    string(REPLACE "/" "_" suffix ${tz})
    kvt_register_gtest(${name} SUFFIX ".${suffix}" ARGS "--kvt-tz=${tz}" ${skip})
  endforeach()
endfunction()

# kvt_test_cost(cost test...): the CTest tests named (those that exist) start before lighter ones,
# so that the longest suites do not start last and leave the other cores idle while they finish.
function(kvt_test_cost cost)
  foreach(test IN LISTS ARGN)
    if(TEST ${test})
      set_tests_properties(${test} PROPERTIES COST ${cost})
    endif()
  endforeach()
endfunction()

# kvt_test_shards(name count): a test program registered as one CTest test runs as COUNT CTest tests
# instead, each the cases GoogleTest gives one of COUNT shards (GTEST_TOTAL_SHARDS and
# GTEST_SHARD_INDEX), so a long program's cases spread over the cores and no one process comes near
# the time limit, also on two cores and under the sanitizers. The first shard keeps the program's
# name; the others are NAME.part2ofCOUNT and on. Call it after kvt_test_cost: the parts take the
# program's cost. With -DKVT_TEST_PER_CASE=ON (a CTest test per case already) it does nothing.
function(kvt_test_shards name count)
  if(KVT_TEST_PER_CASE OR NOT TEST ${name})
    return()
  endif()
  get_test_property(${name} COST cost)
  set(env "QT_QPA_PLATFORM=offscreen")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=0")
  math(EXPR last "${count} - 1")
  foreach(index RANGE 1 ${last})
    math(EXPR part "${index} + 1")
    add_test(NAME ${name}.part${part}of${count} COMMAND ${name})
    set_tests_properties(${name}.part${part}of${count} PROPERTIES TIMEOUT 1800
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${count};GTEST_SHARD_INDEX=${index}")
    if(cost)
      set_tests_properties(${name}.part${part}of${count} PROPERTIES COST ${cost})
    endif()
  endforeach()
endfunction()

# kvt_benchmark(name SOURCES ... LIBS ...): a Google Benchmark executable; built, not run, by CI.
function(kvt_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} kvt_bench_main)
  kvt_quick_program(${name})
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
