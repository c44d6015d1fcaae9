#pragma once
// Installs the settings dialogs behind the Tools commands: Options, manual levelling and the
// levelling exceptions. Called once at start-up, before the main window is built.

void installSettingsDialogs();
