# Milestones however they are made (a typed duration, the mark, a paste, an import, a stored
# plan): where they sit, their late dates and slack, their work, a fresh load and kvt-tool's
# schedule of the saved plan.
kvt_test(kvt_milestone_tests
  SOURCES LiveDocumentFixture.h ModelCompare.h MilestonePlacementTest.cpp
  LIBS kvt_views_sheet kvt_fields kvt_pluginhost kvt_engine kvt_commands)
target_compile_definitions(kvt_milestone_tests PRIVATE KVT_TOOL_PATH="$<TARGET_FILE:kvt-tool>")
add_dependencies(kvt_milestone_tests kvt-tool)
kvt_test_tz(kvt_milestone_tests)
