# The task sheet model and proxy on large documents: all roles of 2,000 x 10 cells, filtering and
# grouping 10,000 tasks, the first load of a 10,000-task sheet.
add_executable(kvt_sheet_models_bench ${CMAKE_CURRENT_LIST_DIR}/SheetModelsBench.cpp
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/SheetDocumentFixture.h
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/SheetDocumentFixture.cpp)
target_include_directories(kvt_sheet_models_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/views/sheet)
target_link_libraries(kvt_sheet_models_bench PRIVATE kvt_views_sheet kvt_bench_main_gui)
