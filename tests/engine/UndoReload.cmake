# Edits, undo, redo and reloads on a real document: the live model and schedule against a fresh
# load of the same database.
kvt_test(kvt_undo_reload_tests
  SOURCES LiveDocumentFixture.h ModelCompare.h UndoReloadTest.cpp MaterialAssignmentUnitsTest.cpp
  LIBS kvt_engine kvt_commands)
kvt_test_tz(kvt_undo_reload_tests)
