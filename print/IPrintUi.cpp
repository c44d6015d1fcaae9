/*
 * Routes the printing code's user interface calls to the registered object, or straight to Qt
 * while none is registered, and keeps the chosen current printer.
 */
#include "print/IPrintUi.h"

#include <QDialog>

#include <optional>

namespace {
IPrintUi *g_ui = nullptr;                       // GUI thread only
std::optional<QPrinterInfo> g_currentPrinter;   // unset: the system's default printer
}  // namespace

// The base methods ask Qt directly; calling installedPrinters here could lead back to this method
// without end.
QList<QPrinterInfo> IPrintUi::availablePrinters() { return QPrinterInfo::availablePrinters(); }

QPrinterInfo IPrintUi::defaultPrinter() { return QPrinterInfo::defaultPrinter(); }

int IPrintUi::execDialog(QDialog &dialog) { return dialog.exec(); }

IPrintUi *IPrintUi::instance() { return g_ui; }

void IPrintUi::setInstance(IPrintUi *ui) { g_ui = ui; }

QList<QPrinterInfo> installedPrinters() { return g_ui ? g_ui->availablePrinters() : QPrinterInfo::availablePrinters(); }

QPrinterInfo systemDefaultPrinter() { return g_ui ? g_ui->defaultPrinter() : QPrinterInfo::defaultPrinter(); }

int execPrintingDialog(QDialog &dialog) { return g_ui ? g_ui->execDialog(dialog) : dialog.exec(); }

// Until setCurrentPrinter is called, each call asks for the default printer afresh.
QPrinterInfo currentPrinter() { return g_currentPrinter ? *g_currentPrinter : systemDefaultPrinter(); }

void setCurrentPrinter(const QPrinterInfo &info) { g_currentPrinter = info; }
