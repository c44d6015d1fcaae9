# Resource levelling: the load profile, conflicts and commands, the entry points, and what the
# accepted commands leave.
kvt_test(kvt_resource_leveling_tests
  SOURCES LevelingFixture.h ResourceLoadTest.cpp LevelingConflictTest.cpp LevelingEntryTest.cpp
          ChainFixture.h LevelingDocumentTest.cpp LevelingOutcomeTest.cpp
          ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp
  LIBS kvt_engine)
kvt_test_tz(kvt_resource_leveling_tests)
