# Held dates and "no later than" dates against links on a real document: the slack, and the
# constraints the schedule does not keep named after the edit that brings them about.
kvt_test(kvt_held_date_tests
  SOURCES LiveDocumentFixture.h ModelCompare.h HeldDateConflictTest.cpp
  LIBS kvt_engine kvt_commands)
kvt_test_tz(kvt_held_date_tests)
