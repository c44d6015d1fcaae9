# Link deletion and editing, assigning and unassigning resources, and task work and cost edits,
# on a document seeded through SQL.
kvt_test(kvt_task_link_assign_tests
  SOURCES TaskEditFixture.h TaskLinkEditTest.cpp AssignResourceTest.cpp EffortDrivenAssignTest.cpp
          WorkEditTest.cpp OvertimeEntryTest.cpp
          ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp
  LIBS kvt_engine kvt_commands Qt6::Test)
kvt_test_tz(kvt_task_link_assign_tests)
