#pragma once
// The Custom Fields dialog as the sheets open it. The dialog lives in a higher folder; the program
// installs the runner at start-up. Until then the sheets' Custom Fields command opens nothing.

#include <functional>

class IDocument;
class QWidget;

// Runs the Custom Fields dialog for the document's task or resource fields (a ColumnType kind),
// modally; whether the user accepted a change.
using CustomFieldsDialogRunner = std::function<bool(QWidget *parent, IDocument *document, int modelKind)>;

// Installs the runner (empty: none).
void setCustomFieldsDialogRunner(CustomFieldsDialogRunner runner);
// Runs the installed dialog; false when none is installed.
bool runInstalledCustomFieldsDialog(QWidget *parent, IDocument *document, int modelKind);
// Whether a runner is installed.
bool isCustomFieldsDialogInstalled();
