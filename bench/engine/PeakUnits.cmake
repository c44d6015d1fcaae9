# Peak units of a resource with 2,000 assignments x 5 phases.
add_executable(kvt_peak_units_bench PeakUnitsBench.cpp ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp)
target_include_directories(kvt_peak_units_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/storage)
target_link_libraries(kvt_peak_units_bench PRIVATE kvt_engine kvt_bench_main)
