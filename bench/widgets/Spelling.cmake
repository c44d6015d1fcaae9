# The spell checker's word finder on a long note, and the collection of a whole project's words.
set(KVT_HUNSPELL_DIR "/usr/share/hunspell" CACHE PATH "Folder of the system's Hunspell dictionaries for the tests")
kvt_benchmark(kvt_spelling_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpellingBench.cpp LIBS kvt_widgets)
target_compile_definitions(kvt_spelling_bench PRIVATE KVT_HUNSPELL_DIR="${KVT_HUNSPELL_DIR}")
