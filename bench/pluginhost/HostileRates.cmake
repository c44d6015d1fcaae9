# Project XML whose resource has a cost rate table of 4,000 and 40,000 dated rows that all overlap,
# imported in this process as the window does and by kvt-tool as a process.
add_executable(kvt_hostile_rates_bench ${CMAKE_CURRENT_LIST_DIR}/HostileRatesBench.cpp)
target_link_libraries(kvt_hostile_rates_bench PRIVATE kvt_pluginhost kvt_bench_main)
target_compile_definitions(kvt_hostile_rates_bench PRIVATE KVT_TOOL_PATH="$<TARGET_FILE:kvt-tool>")
add_dependencies(kvt_hostile_rates_bench kvt-tool)
