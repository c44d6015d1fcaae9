#pragma once
// IPrintUi: what printing needs of the application's user interface: the save-file prompt that
// remembers the last folder, the warning box, the progress windows, the list of installed
// printers and the running of the printing dialogs. The application registers its implementation
// at start-up; tests install a recording fake that answers a fixed printer list and drives the
// dialogs instead of running them. Until one is registered, prompts answer nothing, warnings go
// to the log, jobs run without a window, and printers and dialogs are Qt's own.

#include <QList>
#include <QPrinterInfo>
#include <QString>

#include <memory>

class QDialog;
struct IProgress;

class IPrintUi {
public:
    enum class ProgressKind { Print, PdfExport };

    virtual ~IPrintUi() = default;
    // A file name chosen by the user, empty when cancelled.
    virtual QString getSaveFileName(const QString &caption, const QString &proposedName, const QString &filter) = 0;
    virtual void showWarning(const QString &text) = 0;
    // A progress window showing text (rich text), open while the returned object lives; null for
    // a job without window.
    virtual std::unique_ptr<IProgress> openProgress(ProgressKind kind, const QString &text) = 0;

    // The installed printers and the system's default printer.
    virtual QList<QPrinterInfo> availablePrinters();
    virtual QPrinterInfo defaultPrinter();
    // Runs a modal dialog of the printing subsystem (print dialog, preview, page setup) and
    // answers its QDialog result.
    virtual int execDialog(QDialog &dialog);

    // The registered implementation (not owned), or null.
    static IPrintUi *instance();
    static void setInstance(IPrintUi *ui);
};

// Through the registered interface, or Qt's own answers without one.
QList<QPrinterInfo> installedPrinters();
QPrinterInfo systemDefaultPrinter();
int execPrintingDialog(QDialog &dialog);

// The application's current printer, which new renderers take and the print dialog replaces with
// the printer the user picks; the system's default printer until one is set. GUI thread only.
QPrinterInfo currentPrinter();
void setCurrentPrinter(const QPrinterInfo &info);
