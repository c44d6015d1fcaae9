# Project XML files built to be slow: one element with 200,000 attributes, a 64 MB element name
# and a 64 MB task name, imported from their files with the heap's peak.
add_executable(kvt_hostile_xml_bench ${CMAKE_CURRENT_LIST_DIR}/HostileXmlBench.cpp
               ${PROJECT_SOURCE_DIR}/bench/support/HeapCounter.cpp)
target_include_directories(kvt_hostile_xml_bench PRIVATE ${PROJECT_SOURCE_DIR}/bench/support)
target_link_libraries(kvt_hostile_xml_bench PRIVATE kvt_pluginhost kvt_bench_main)
target_compile_definitions(kvt_hostile_xml_bench PRIVATE KVT_TOOL_PATH="$<TARGET_FILE:kvt-tool>")
add_dependencies(kvt_hostile_xml_bench kvt-tool)
