# Project XML resources, rate tables, assignments and time-phased data: round trips, hand-written
# documents of this program and of the plug-ins, and the reader's failures.
kvt_test(kvt_project_xml_resource_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlFixture.h ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlFixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/ProjectXmlResourcesTest.cpp
  LIBS kvt_pluginhost)
kvt_test_tz(kvt_project_xml_resource_tests)
