# Applying a 20-name Resource Names text to tasks of a 2,000-task document.
find_package(GTest REQUIRED)  # the shared SQL test support reports through gtest, also when tests are off
add_executable(kvt_resource_assign_bench ResourceAssignBench.cpp ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp)
target_include_directories(kvt_resource_assign_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine ${PROJECT_SOURCE_DIR}/tests/storage)
target_link_libraries(kvt_resource_assign_bench PRIVATE kvt_fields kvt_engine kvt_bench_main GTest::gtest)
