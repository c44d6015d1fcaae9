#pragma once
// The printing commands of a document window for its active printable view. Print and Print
// Preview build one renderer with the document's name as title, the application's current printer
// and the view's stored page setup, check that there is something to print, and run the Print
// dialog or the preview; Page Setup runs the Page Setup dialog, which stores the setup with undo.
// Failures are shown as the application shows them; nothing is thrown. A dated view is given its
// default date range before the renderer is made.

#include <QUuid>

class IDocument;
class IPrintable;
class QWidget;

void runPrintCommand(QWidget *parent, IPrintable *printable, IDocument *document, const QUuid &viewId);
void runPrintPreviewCommand(QWidget *parent, IPrintable *printable, IDocument *document, const QUuid &viewId);
// True when the dialog was accepted.
bool runPageSetupCommand(IPrintable *printable, IDocument *document, const QUuid &viewId);
