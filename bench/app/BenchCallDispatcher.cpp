#include "BenchCallDispatcher.h"

void CBenchCallDispatcher::ensureInstalled() {
    static CBenchCallDispatcher dispatcher;
    registerDelayedFunctionType();
    if (delayedCallDispatcher() != &dispatcher)
        setDelayedCallDispatcher(&dispatcher);
}

void CBenchCallDispatcher::functionDispatcher(DelayedFunctionType function) {
    if (function)
        function();
}
