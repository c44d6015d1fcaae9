# Custom columns: lookup tables, indicators, settings kept with the document, the task handler.
# Indicator images are pixmaps, so the suite runs with a GUI application (offscreen).
kvt_gui_test(kvt_user_columns_tests
  SOURCES FieldFakes.h UserColumnsTest.cpp UserColumnHandlerTest.cpp UserColumnsDocumentTest.cpp
  LIBS kvt_fields kvt_engine Qt6::Test)
target_include_directories(kvt_user_columns_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/model ${PROJECT_SOURCE_DIR}/tests/engine)
kvt_test_tz(kvt_user_columns_tests)
# The formula suite computes with dates too.
kvt_test_tz(kvt_script_tests)
add_dependencies(kvt_user_columns_tests kvt_formula_worker)
