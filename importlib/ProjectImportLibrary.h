#pragma once
// Registers the project-import library with the engine (IProjectImportLibrary): from then on
// Insert Project, the write-back after saving and the refresh after opening reach CProjectImport.
// Call once at start-up; later calls do nothing.

void registerProjectImportLibrary();
