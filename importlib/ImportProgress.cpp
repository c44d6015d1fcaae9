/*
 * Keeps the one process-wide progress receiver, which each CImportProgressScope reads once, when
 * constructed.
 */
#include "importlib/ImportProgress.h"

namespace {
IImportProgress *registeredProgress = nullptr;  // not owned
}

void setImportProgress(IImportProgress *progress) { registeredProgress = progress; }

IImportProgress *importProgress() { return registeredProgress; }
