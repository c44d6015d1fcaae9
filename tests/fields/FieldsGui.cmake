# The custom field dialogs, driven offscreen on real documents.
kvt_gui_test(kvt_fields_gui_tests
  SOURCES CustomFieldDialogsFlowTest.cpp FieldDialogTablesTest.cpp FormulaDlgTest.cpp
  LIBS kvt_fields_gui kvt_engine Qt6::Test)
target_include_directories(kvt_fields_gui_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/app)
add_dependencies(kvt_fields_gui_tests kvt_formula_worker)
