# Random sequences of edits, undo, redo, save and reopen on a new document and imported project XML
# files, each step checked against a fresh load (KVT_RANDOM_STEPS for a longer run); random one-task
# edits checked against a full scheduling pass after each incremental one.
kvt_test(kvt_random_edit_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RandomEditTest.cpp ${CMAKE_CURRENT_LIST_DIR}/IncrementalScheduleTest.cpp
          ${PROJECT_SOURCE_DIR}/tests/engine/LiveDocumentFixture.h
  LIBS kvt_pluginhost kvt_engine kvt_commands)
