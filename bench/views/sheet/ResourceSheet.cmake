# The resource sheet: deleting the first of 2,000 resources (the delete, a row out and 1,999
# renumberings as one undo step).
add_executable(kvt_resource_sheet_bench ${CMAKE_CURRENT_LIST_DIR}/ResourceSheetBench.cpp
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/SheetDocumentFixture.h
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/SheetDocumentFixture.cpp
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/resource/ResourcePlan.h
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/resource/ResourcePlan.cpp)
target_include_directories(kvt_resource_sheet_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/views/sheet
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/resource)
target_link_libraries(kvt_resource_sheet_bench PRIVATE kvt_views_sheet kvt_bench_main_gui)
