# Resource levelling: collecting a large load profile, a whole automatic run, and the early exit
# of a flush with nothing over-allocated.
add_executable(kvt_leveling_bench LevelingBench.cpp ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp)
target_include_directories(kvt_leveling_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine ${PROJECT_SOURCE_DIR}/tests/storage)
target_link_libraries(kvt_leveling_bench PRIVATE kvt_engine kvt_bench_main)
