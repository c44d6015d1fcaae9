# Run by CMake (cmake -P) on soapcpp2's kvtshareC.cpp: a message of a derived type (the
# responses, ProjectMessage, ReportMessage) always writes its own xsi:type, also where the member
# that holds it is declared with that very type; soapcpp2 writes it only where a base is declared.
file(READ "${GENERATED}" text)
string(REGEX MATCHALL "type \\? type : \"ns1:[A-Za-z]+\"" found "${text}")
list(LENGTH found count)
if(NOT count EQUAL 19)
  message(FATAL_ERROR "expected 19 derived message writers in ${GENERATED}, found ${count}")
endif()
string(REGEX REPLACE "type \\? type : (\"ns1:[A-Za-z]+\")" "\\1" text "${text}")
file(WRITE "${GENERATED}" "${text}")
