# The calendar accessor of the engine: adding calendars, the project calendar, the rows of
# calendar edits; on an engine with and without an undo stack.
kvt_test(kvt_calendar_accessor_tests
  SOURCES CommandsFixture.h CommandsFixture.cpp CalendarAccessorTest.cpp
          ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp
  LIBS kvt_engine kvt_commands Qt6::Test)
kvt_test_tz(kvt_calendar_accessor_tests)
