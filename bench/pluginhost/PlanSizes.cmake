# Import and schedule, and opening, of generated plans of 1,000 to 100,000 tasks, with the heap
# the open plan holds.
add_executable(kvt_plan_size_bench ${CMAKE_CURRENT_LIST_DIR}/PlanSizesBench.cpp
               ${PROJECT_SOURCE_DIR}/bench/support/HeapCounter.cpp)
target_include_directories(kvt_plan_size_bench PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
target_link_libraries(kvt_plan_size_bench PRIVATE kvt_pluginhost kvt_bench_main)
