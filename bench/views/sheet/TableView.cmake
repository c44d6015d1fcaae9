# The table view base: the row header fitting 10,000 x 8 rows to their texts, and the print cache
# of 10,000 rows x 20 columns on A4 pages (time and heap memory).
add_executable(kvt_table_view_bench ${CMAKE_CURRENT_LIST_DIR}/TableViewBench.cpp)
target_link_libraries(kvt_table_view_bench PRIVATE kvt_views_sheet kvt_bench_main_widgets)
