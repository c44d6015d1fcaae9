#pragma once
// The Task Dependency dialog as views open it on one link (a double click on a Gantt link). The
// dialog lives in a higher folder; the program installs a runner at start-up. Until then a view
// falls back to what it offered before (the quick-edit link form of the task launcher).

#include "model/DBOID.h"

#include <functional>

class IDocument;
class QWidget;

// Runs the dialog modally on the link from predecessor to successor; opens nothing when the
// tasks or their link are gone.
using LinkDialogRunner =
    std::function<void(IDocument *document, const DBOID &predecessor, const DBOID &successor, QWidget *parent)>;

// Installs the runner (empty: none).
void setLinkDialogRunner(LinkDialogRunner runner);
// The installed runner; empty when none.
const LinkDialogRunner &linkDialogRunner();
