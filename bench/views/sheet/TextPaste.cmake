# Pasting lines of text into the empty rows below a large plan's tasks: each line makes a task.
add_executable(kvt_text_paste_bench ${CMAKE_CURRENT_LIST_DIR}/TextPasteBench.cpp
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/SheetDocumentFixture.h
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/SheetDocumentFixture.cpp)
target_include_directories(kvt_text_paste_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/views/sheet)
target_link_libraries(kvt_text_paste_bench PRIVATE kvt_views_sheet kvt_bench_main_widgets)
