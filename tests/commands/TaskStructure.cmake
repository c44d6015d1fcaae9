# Adding, numbering, moving and deleting tasks and resources, on an engine with and without an
# undo stack.
kvt_test(kvt_structure_edit_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/CommandsFixture.h ${CMAKE_CURRENT_LIST_DIR}/CommandsFixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/TaskStructureTest.cpp
          ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp
  LIBS kvt_engine kvt_commands Qt6::Test)
