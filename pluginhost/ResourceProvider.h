#pragma once
// The resource providers: plug-ins of mode 32, which add resources from outside sources.

// Runs "Show" on the first loaded resource-provider plug-in, which shows its own user interface;
// nothing when none is loaded.
void showResourceProvider();
