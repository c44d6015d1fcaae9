# A task inserted at the top of projects of 1,000 to 100,000 tasks, undone and redone; a branch of 1,000
# linked tasks deleted and undone.
kvt_benchmark(kvt_structure_edit_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TaskStructureBench.cpp
  LIBS kvt_engine kvt_commands)
