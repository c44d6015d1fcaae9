# Project XML: value encodings, code maps, RTF notes and the well-formedness check (no document
# needed).
kvt_test(kvt_project_xml_encoding_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlEncodingTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlWellFormedTest.cpp
  LIBS kvt_pluginhost)

# Project XML on real documents: the writer's golden file, round trips, the reader's failures and
# the files other programs wrote.
kvt_test(kvt_project_xml_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlFixture.h ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlFixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlWriterTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlReaderTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlTestDataTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlScheduleTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlHostileTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlCompareTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlBulkImportTest.cpp
  LIBS kvt_pluginhost)
target_compile_definitions(kvt_project_xml_tests PRIVATE
  KVT_PROJECT_XML_GOLDEN_DIR="${CMAKE_CURRENT_LIST_DIR}/golden")
kvt_test_tz(kvt_project_xml_tests)

# kvt-tool import, export and schedule.
kvt_test(kvt_project_xml_tool_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlToolTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlKeptValuesTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlFixture.h ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlFixture.cpp
  LIBS kvt_pluginhost)
target_compile_definitions(kvt_project_xml_tool_tests PRIVATE KVT_TOOL_PATH="$<TARGET_FILE:kvt-tool>")
add_dependencies(kvt_project_xml_tool_tests kvt-tool)
kvt_test_cost(190 kvt_project_xml_tests kvt_project_xml_tests.Europe_Berlin kvt_project_xml_tests.America_Sao_Paulo)
