# 5 resources assigned to each of 1,000 effort-driven tasks, then every step undone.
add_executable(kvt_assign_bench AssignBench.cpp ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp)
target_include_directories(kvt_assign_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine ${PROJECT_SOURCE_DIR}/tests/storage)
target_link_libraries(kvt_assign_bench PRIVATE kvt_engine kvt_commands kvt_bench_main)
