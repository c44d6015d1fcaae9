#pragma once
// ScriptEngine::CKvtScripter: the one formula engine of the process, built on first use and kept
// until exit. GUI thread only.

#include "fields/ScriptEngine.h"
#include "storage/Singleton.h"

namespace ScriptEngine {

class CKvtScripter : public CKvtScriptEngine, public CKvtLongLiveSingleton<CKvtScripter> {};

}  // namespace ScriptEngine
