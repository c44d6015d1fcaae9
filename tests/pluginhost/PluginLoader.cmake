# The plug-in loader and the registry, run against small fixture modules built from
# PluginFixture.cpp (the plug-ins' windows use the same modules: tests/app/plugins).

set(KVT_FIXTURE_MODULES_DIR ${CMAKE_CURRENT_BINARY_DIR}/fixtures)
set_property(GLOBAL PROPERTY KVT_FIXTURE_MODULES_DIR ${KVT_FIXTURE_MODULES_DIR})

# kvt_fixture_module(<file base name> [DEFINES ...]): one fixture module, "<name>.so" without a
# "lib" prefix or version suffix, in the fixtures folder.
function(kvt_fixture_module name)
  cmake_parse_arguments(ARG "" "" "DEFINES" ${ARGN})
  set(target kvt_fixture_${name})
  add_library(${target} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/PluginFixture.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE ${ARG_DEFINES})
  target_link_libraries(${target} PRIVATE kvt_sdk ${CMAKE_DL_LIBS})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX ".so" OUTPUT_NAME ${name}
    AUTOMOC OFF CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${KVT_FIXTURE_MODULES_DIR})
  set_property(GLOBAL APPEND PROPERTY KVT_FIXTURE_TARGETS ${target})
endfunction()

kvt_fixture_module(Good DEFINES "FIXTURE_NAME=\"Good Plugin\"" FIXTURE_MODES=6 FIXTURE_DEPS=1)
kvt_fixture_module(ByFile)
kvt_fixture_module(Version105 DEFINES FIXTURE_VERSION=0x105)
kvt_fixture_module(VersionHigh DEFINES FIXTURE_VERSION=0xFFFF0105)
kvt_fixture_module(Version10106 DEFINES FIXTURE_VERSION=0x10106)
kvt_fixture_module(NoEntry DEFINES FIXTURE_NO_ENTRY)
kvt_fixture_module(NullPlugin DEFINES FIXTURE_NULL_PLUGIN)
kvt_fixture_module(ThrowInit DEFINES FIXTURE_THROW_INIT)
kvt_fixture_module(Provider DEFINES "FIXTURE_NAME=\"Provider\"" FIXTURE_MODES=32)
kvt_fixture_module(GuiFixture DEFINES "FIXTURE_NAME=\"Gui Fixture\"" FIXTURE_GUI)
kvt_fixture_module(EmptyDeps DEFINES "FIXTURE_NAME=\"Empty Deps\"")
kvt_fixture_module(Unsafe DEFINES "FIXTURE_NAME=\"Unsafe\"" FIXTURE_DEPS=2)
get_property(KVT_FIXTURE_TARGETS GLOBAL PROPERTY KVT_FIXTURE_TARGETS)

kvt_test(kvt_plugin_loader_tests
  SOURCES PluginLoaderTest.cpp PluginTestHost.h PluginTestHost.cpp FixtureRecord.h
  LIBS kvt_pluginhost ${CMAKE_DL_LIBS})
target_compile_definitions(kvt_plugin_loader_tests PRIVATE
  KVT_FIXTURE_MODULES_DIR="${KVT_FIXTURE_MODULES_DIR}")
add_dependencies(kvt_plugin_loader_tests ${KVT_FIXTURE_TARGETS})
