# Project XML export and import of a plan with 500 resources and 10,000 phased assignments.
add_executable(kvt_project_xml_resource_bench ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlResourcesBench.cpp)
target_link_libraries(kvt_project_xml_resource_bench PRIVATE kvt_pluginhost kvt_bench_main)
