# The clipboard: pasting 200 copied tasks with parents at the top of a large plan.
add_executable(kvt_clipboard_paste_bench ${CMAKE_CURRENT_LIST_DIR}/ClipboardPasteBench.cpp
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/SheetDocumentFixture.h
  ${PROJECT_SOURCE_DIR}/tests/views/sheet/SheetDocumentFixture.cpp)
target_include_directories(kvt_clipboard_paste_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/views/sheet)
target_link_libraries(kvt_clipboard_paste_bench PRIVATE kvt_views_sheet kvt_bench_main_widgets)
