/*
 * Keeps one shared library pointer, null until set; replacing it deletes nothing.
 */
#include "engine/IProjectImportLibrary.h"

namespace {
IProjectImportLibrary *registeredLibrary = nullptr;  // not owned
}

IProjectImportLibrary *projectImportLibrary() { return registeredLibrary; }

void setProjectImportLibrary(IProjectImportLibrary *library) { registeredLibrary = library; }
