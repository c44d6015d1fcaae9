# The task sheet's structural edits on large documents: deleting the first task (every other task
# is renumbered) and undoing it.
add_executable(kvt_task_structure_bench ${CMAKE_CURRENT_LIST_DIR}/TaskStructureBench.cpp
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/SheetDocumentFixture.h
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/SheetDocumentFixture.cpp)
target_include_directories(kvt_task_structure_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/views/sheet)
target_link_libraries(kvt_task_structure_bench PRIVATE kvt_views_sheet kvt_bench_main_widgets)
