# Field editing by identifier: editor data, dependency and resource-list texts, resource and task
# field access.
kvt_test(kvt_field_editing_tests
  SOURCES EditingFakes.h EditorDataTest.cpp DependencyTextTest.cpp ResourceListTextTest.cpp
          ResourceFieldAccessTest.cpp TaskFieldEditingTest.cpp
  LIBS kvt_fields kvt_engine Qt6::Test)
target_include_directories(kvt_field_editing_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/model ${PROJECT_SOURCE_DIR}/tests/engine)
kvt_test_tz(kvt_field_editing_tests)
kvt_test(kvt_field_editing_document_tests
  SOURCES FieldEditingDocumentTest.cpp ${PROJECT_SOURCE_DIR}/tests/engine/TaskEditFixture.h
          ${PROJECT_SOURCE_DIR}/tests/storage/SqlTestSupport.cpp
  LIBS kvt_fields kvt_engine Qt6::Test)
target_include_directories(kvt_field_editing_document_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/engine)
kvt_test_tz(kvt_field_editing_document_tests)
