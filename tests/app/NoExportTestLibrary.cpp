// A library that loads but does not export the synchronisation engine's factory.

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int kvtUnrelatedExport() {
    return 1;
}
