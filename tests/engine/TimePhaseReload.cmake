# Reading time phases back by changed rows, compared with a fresh full load.
kvt_test(kvt_time_phase_reload_tests
  SOURCES EngineCoreFixture.h ModelCompare.h TimePhaseReloadTest.cpp ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp
  LIBS kvt_engine Qt6::Test)
