# One repaint of custom columns in indicator display: 50 rows x 5 columns x 4 conditions.
# Drawing needs a GUI application: the benchmark's entry point makes one.
add_executable(kvt_user_columns_bench ${CMAKE_CURRENT_LIST_DIR}/UserColumnsBench.cpp)
target_link_libraries(kvt_user_columns_bench PRIVATE kvt_fields kvt_engine Qt6::Gui kvt_bench_main_gui)
target_include_directories(kvt_user_columns_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/model ${PROJECT_SOURCE_DIR}/tests/fields)
