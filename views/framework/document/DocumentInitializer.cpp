#include "views/framework/document/DocumentInitializer.h"

#include "pluginhost/CancelException.h"

#include "engine/AutoSaveCopy.h"
#include "engine/Document.h"
#include "engine/IScheduleEngine.h"
#include "print/PageSetupStore.h"
#include "storage/MessageError.h"
#include "storage/NotSupportedException.h"
#include "storage/SqlException.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursorGuard.h"
#include "views/framework/document/DocumentWindowHost.h"
#include "views/framework/document/ExceptionText.h"
#include "views/framework/document/MdiChild.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <exception>

namespace {
QString tr(const char *text) { return QCoreApplication::translate("CMdiChild", text); }

unsigned &counter() {
    static unsigned value = 0;
    return value;
}

QString storageText(const char *text) { return QCoreApplication::translate("CSqlStorage", text); }

// What went wrong, in the user's words, and the technical rest (empty when the words say it all).
struct OpenFailureText {
    QString reason;
    QString details;
};

OpenFailureText describeOpenFailure(const QString &message) {
    // A refusal that says what is wrong in words and names the stored rows after "Details: ".
    const QString detailsMark = QStringLiteral("\nDetails: ");
    if (const qsizetype at = message.indexOf(detailsMark); at >= 0)
        return {message.left(at), message.mid(at + detailsMark.size())};
    const QString unreadable = storageText("Cannot open the file. %1").arg(QString());
    if (message.startsWith(unreadable))  // missing, a folder, no permission: said plainly already
        return {message.mid(unreadable.size()).trimmed(), QString()};
    const QString damaged = storageText("The file is damaged and cannot be opened: %1").arg(QString());
    if (message.startsWith(damaged))
        return {tr("The file is damaged."), message.mid(damaged.size()).trimmed()};
    if (message == storageText("Cannot open the file.") ||
        message == storageText("Cannot open the file with unknown format"))
        return {tr("The file is not a project file, or it is damaged."), QString()};
    return {message, QString()};
}

// A critical box whose first line is the headline with the path and whose second line says why;
// technical details, when there are any, stay behind "Show Details...". Without a file to name,
// the failure alone.
void reportWithPath(const QString &headline, const QString &path, const QString &message) {
    if (path.isEmpty()) {
        showCriticalMessage(message);
        return;
    }
    const OpenFailureText failure = describeOpenFailure(message);
    showCriticalMessageWithDetails(headline + QLatin1Char(' ') + path + QLatin1Char('\n') + failure.reason,
                                   failure.details);
}
}  // namespace

// --- new

void CDocumentInitializerNew::initialize(CBaseDocument *document) {
    try {
        document->Open(QString());
    } catch (const CSqlException &error) {
        throw error.message();
    } catch (...) {
        throw tr("Unknown error");
    }
    ++counter();
}

void CDocumentInitializerNew::reportError(const QString &message) {
    showCriticalMessageWithDetails(tr("Unable to create new document"), message);
}

QString CDocumentInitializerNew::windowTitle() {
    return tr("%1%2.kvt").arg(tr("Document")).arg(counter());
}

unsigned CDocumentInitializerNew::newDocumentCounter() { return counter(); }

// --- open

void CDocumentInitializerOpen::initialize(CBaseDocument *document) {
    QWidget *hostWidget = m_host ? m_host->hostWidget() : nullptr;
    CWaitCursorGuard wait(hostWidget);
    try {
        if (m_recovery)
            document->Recover(filePath());
        else
            document->Open(filePath());
        try {
            document->GetScheduleEngine()->refreshInsertedProjects();
        } catch (const CNotSupportedException &) {
            // This build inserts no projects: there is nothing to re-read.
        }
        if (m_host)
            m_host->checkExternalProjects(document);
    } catch (...) {
        // The real reason stays the detail of the box (not only "Unknown error").
        wait.restore();
        throw currentExceptionText();
    }
}

void CDocumentInitializerOpen::afterInitialize(CMdiChild *window) {
    CPageSetupOptions::_settings::instance().loadDocument(window->document());
}

void CDocumentInitializerOpen::reportError(const QString &message) {
    reportWithPath(tr("Cannot read file"), filePath(), message);
}

QString CDocumentInitializerOpen::windowTitle() {
    if (m_recovery)
        return AutoSaveCopy::documentName(filePath());
    return QFileInfo(filePath()).completeBaseName() + QStringLiteral(".kvt");
}

// --- import

void CDocumentInitializerImport::initialize(CBaseDocument *document) {
    if (filePath().isEmpty())
        throw tr("Unable to import");
    if (!QFile::exists(filePath()))
        throw tr("File not found");
    try {
        document->NewFromFile(filePath());
    } catch (const CSqlException &) {
        throw;
    } catch (const CancelException &) {
        throw;  // the user cancelled: the window goes without a message
    } catch (...) {
        throw currentExceptionText();
    }
}

void CDocumentInitializerImport::reportError(const QString &message) {
    reportWithPath(tr("Unable to import"), filePath(), message);
}

QString CDocumentInitializerImport::windowTitle() {
    return QFileInfo(filePath()).baseName() + QStringLiteral(".kvt");
}
