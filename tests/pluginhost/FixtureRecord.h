#pragma once
// The record the fixture plug-ins answer in prepare: both the tests and the modules include it,
// so the modules can check the record's dynamic type.

#include <string>

#include "pluginhost/IPlugin.h"

struct FixtureRecord : plugin::IData {
    std::string text;
};
