# Painting a task table's viewport through the task-table delegate.
add_executable(kvt_cell_painting_bench ${CMAKE_CURRENT_LIST_DIR}/CellPaintingBench.cpp)
target_link_libraries(kvt_cell_painting_bench PRIVATE kvt_views_sheet kvt_bench_main_widgets)
