# Project XML whose calendar holds 200 and 2,000 exceptions that all overlap the first: every one
# but the first is refused, and each try writes its line to the calendar trace log. Imported in
# this process as the window does and by kvt-tool as a process.
add_executable(kvt_overlapping_exceptions_bench ${CMAKE_CURRENT_LIST_DIR}/OverlappingExceptionsBench.cpp)
target_link_libraries(kvt_overlapping_exceptions_bench PRIVATE kvt_pluginhost kvt_bench_main)
target_compile_definitions(kvt_overlapping_exceptions_bench PRIVATE KVT_TOOL_PATH="$<TARGET_FILE:kvt-tool>")
add_dependencies(kvt_overlapping_exceptions_bench kvt-tool)
