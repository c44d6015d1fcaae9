# One repaint of custom columns in indicator display: 50 rows x 5 columns x 4 conditions.
kvt_benchmark(kvt_user_columns_bench SOURCES UserColumnsBench.cpp LIBS kvt_fields kvt_engine Qt6::Gui)
target_include_directories(kvt_user_columns_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/model ${PROJECT_SOURCE_DIR}/tests/fields)
