# The calendar trace log of a project XML import that refuses calendar exceptions, in this process
# and in kvt-tool.
kvt_test(kvt_calendar_trace_log_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CalendarTraceLogTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlFixture.h ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlFixture.cpp
  LIBS kvt_pluginhost)
target_compile_definitions(kvt_calendar_trace_log_tests PRIVATE KVT_TOOL_PATH="$<TARGET_FILE:kvt-tool>")
add_dependencies(kvt_calendar_trace_log_tests kvt-tool)
