# The chart, task date, duration, progress and assignment edits on chains of time phases, with
# their undo and redo.
kvt_test(kvt_chart_edit_tests
  SOURCES ChainFixture.h ChartEditTest.cpp TaskDateEditTest.cpp AssignmentEditTest.cpp
          TypedActualStartTest.cpp
          ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp
  LIBS kvt_engine Qt6::Test)
kvt_test_tz(kvt_chart_edit_tests)
