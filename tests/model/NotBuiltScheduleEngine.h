#pragma once
// Test base engine: every operation throws CNotSupportedException; tests override what they use.
// It is the engine's own stub table, so the two never drift apart.

#include "engine/ScheduleEngineStubs.h"

using CNotBuiltScheduleEngine = CScheduleEngineStubs;
