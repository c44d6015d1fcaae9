# Percent work complete over 500 tasks with 3 x 20 chunks; a resize inside a 1,000-row chain.
add_executable(kvt_chart_edit_bench ChartEditBench.cpp ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp)
target_include_directories(kvt_chart_edit_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine ${PROJECT_SOURCE_DIR}/tests/storage)
target_link_libraries(kvt_chart_edit_bench PRIVATE kvt_engine kvt_bench_main)
