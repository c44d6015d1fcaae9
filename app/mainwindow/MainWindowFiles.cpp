// CMainWindow: the File commands, the recent files, files dropped on the window and the
// plug-ins' application engine.

#include "app/mainwindow/MainWindow.h"

#include "app/mainwindow/DocumentWindow.h"
#include "app/mainwindow/OpenProgress.h"
#include "engine/Document.h"
#include "engine/IDocument.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/PluginText.h"
#include "storage/GlobalConfig.h"
#include "ui/ExceptionReport.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>

namespace {

const int statusTimeout = 3000;  // ms a command's confirmation stays in the status bar
const int recentFileCount = 5;

QString backslashed(const QString &path) {
    QString result = path;
    return result.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The path as open documents are matched: slashes made backslashes, the suffix removed when asked.
QString matchKey(const QString &path, bool withoutSuffix) {
    QString key = backslashed(path);
    if (withoutSuffix) {
        const QString suffix = QFileInfo(path).suffix();
        if (!suffix.isEmpty() && key.endsWith(suffix))
            key.chop(suffix.size());
    }
    return key;
}

// Whether the file opens as a plan: a project file, or an auto-save copy of one (its suffix the
// "yyyy-MM-dd-hh-mm-ss" time stamp of the copy); any other file is imported.
bool opensAsPlan(const QString &path) {
    static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{2}$"));
    const QString suffix = QFileInfo(path).suffix();
    return suffix.compare(QLatin1String("kvt"), Qt::CaseInsensitive) == 0 || stamp.match(suffix).hasMatch();
}

QSettings recentFileSettings() {
    return QSettings(QStringLiteral("Quorvel"), QStringLiteral("Kavetra"));
}

}  // namespace

QString CMainWindow::projectDocumentsFilter() {
    return tr("Quorvel Project Plans (*.kvt);;");
}

QString CMainWindow::openFileFilter() {
    QList<QPair<QString, QString>> importers;
    CPluginManager &plugins = CPluginManager::instance();
    for (const QString &name : plugins.pluginNames(2))
        importers.append({plugins.pluginProperty(name, QStringLiteral("Import.Filter")),
                          plugins.pluginProperty(name, QStringLiteral("Import.Extension"))});
    return openFileFilter(importers);
}

QString CMainWindow::openFileFilter(const QList<QPair<QString, QString>> &importers) {
    QStringList filters{projectDocumentsFilter(), tr("Microsoft XML Files (*.xml);;")};
    // "All Files" lists every pattern the dialog can open once: the documents, project XML, then each import
    // plug-in's patterns (those its filter names and its extension).
    QStringList patterns{QStringLiteral("*.kvt"), QStringLiteral("*.xml")};
    const auto addPattern = [&patterns](const QString &pattern) {
        if (!pattern.isEmpty() && !patterns.contains(pattern, Qt::CaseInsensitive))
            patterns.append(pattern);
    };
    static const QRegularExpression inParentheses(QStringLiteral("\\(([^)]*)\\)"));
    for (const auto &[filter, extension] : importers) {
        if (!filter.isEmpty())
            filters.append(filter);
        for (auto match = inParentheses.globalMatch(filter); match.hasNext();)
            for (const QString &pattern : match.next().captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                addPattern(pattern);
        if (!extension.isEmpty())
            addPattern(QStringLiteral("*.") + extension);
    }
    filters.sort();
    filters.append(QStringLiteral("All Files (%1);;").arg(patterns.join(QLatin1Char(' '))));
    QString text = filters.join(QString());
    const qsizetype last = text.lastIndexOf(QStringLiteral(";;"));
    if (last > 0)
        text.truncate(last);
    return text;
}

CMdiChild *CMainWindow::findDocumentWindow(const QString &path, bool withoutSuffix) const {
    // Only the program's own files (a plan, an auto-save copy of one) stand for an open plan of
    // the same name: a file of another program (p200.xls beside p200.kvt) is imported anew.
    withoutSuffix = withoutSuffix && opensAsPlan(path);
    const QString key = matchKey(path, withoutSuffix);
    for (QMdiSubWindow *window : m_ui.mdiArea->subWindowList(QMdiArea::CreationOrder)) {
        auto *child = qobject_cast<CMdiChild *>(window);
        IDocument *document = child ? child->document() : nullptr;
        if (document && matchKey(document->GetFilePath(), withoutSuffix) == key)
            return child;
        // An auto-save copy of an open plan (a recovered one included) stands for that plan.
        const CBaseDocument *base = child ? child->baseDocument() : nullptr;
        if (base && !base->GetLastAutoSaveFile().isEmpty() &&
            matchKey(base->GetLastAutoSaveFile(), false) == matchKey(path, false))
            return child;
    }
    return nullptr;
}

CMdiChild *CMainWindow::openDocument(const QString &path, bool refresh) {
    CMdiChild *child = nullptr;
    runReportingExceptions([&] {
        statusBar()->showMessage(tr("Open document %1").arg(path), statusTimeout);
        {
            const COpenProgress progress(statusBar(), path);
            child = CMdiChild::openFile(m_ui.mdiArea, this, path, &m_undoGroup, progress.isShown());
        }
        if (!child)
            return;
        if (refresh)
            OnUpdateUIState();
        // A recovered plan is not kept in its copy, which goes once the plan is saved.
        if (!child->baseDocument() || !child->baseDocument()->IsRecovered())
            addRecentFile(path);
    });
    return child;
}

void CMainWindow::on_action_File_New_triggered() { createNewDocument(true); }

void CMainWindow::newDocumentAtStart() { createNewDocument(false); }

void CMainWindow::createNewDocument(bool confirm) {
    runReportingExceptions([this, confirm] {
        CMdiChild *child = CMdiChild::newDocument(m_ui.mdiArea, this, &m_undoGroup);
        if (!child)
            return;
        child->showMaximized();
        if (confirm)
            statusBar()->showMessage(tr("Create new document"), statusTimeout);
        OnUpdateUIState();
    });
}

void CMainWindow::on_action_File_Open_triggered() {
    runReportingExceptions([this] {
        QString selected = projectDocumentsFilter();
        selected.chop(2);
        const QStringList paths = getOpenFileNamesInLastDir(
            this, QString(), CGlobalConfig::instance().GetProperty(QStringLiteral("@last_dir")).toString(),
            openFileFilter(), true, &selected, QFileDialog::DontResolveSymlinks);
        for (const QString &path : paths) {
            if (path.isEmpty())
                continue;
            if (CMdiChild *open = findDocumentWindow(path, true))
                m_ui.mdiArea->setActiveSubWindow(open);
            else
                openDocument(path, true);
        }
    });
}

void CMainWindow::on_file_Open(const QString &path) {
    runReportingExceptions([&] {
        if (CMdiChild *open = findDocumentWindow(path, false))
            m_ui.mdiArea->setActiveSubWindow(open);
        else
            openDocument(path, true);
    });
}

void CMainWindow::on_action_File_Close_triggered() {
    runReportingExceptions([this] {
        CMdiChild *child = activeDocumentWindow();
        if (!child)
            return;
        IDocument *document = child->document();
        statusBar()->showMessage(tr("Close document %1").arg(document ? document->GetFilePath() : QString()),
                                 statusTimeout);
        child->close();
    });
}

void CMainWindow::on_action_File_CloseAll_triggered() {
    runReportingExceptions([this] {
        m_ui.mdiArea->closeAllSubWindows();
        statusBar()->showMessage(tr("Close all documents"), statusTimeout);
    });
}

void CMainWindow::on_action_File_Save_triggered() {
    runReportingExceptions([this] {
        if (CMdiChild *child = activeDocumentWindow())
            child->save();  // reports its own failures
    });
}

void CMainWindow::on_action_File_SaveAs_triggered() {
    runReportingExceptions([this] {
        if (CMdiChild *child = activeDocumentWindow())
            child->saveAs();  // reports its own failures
    });
}

void CMainWindow::on_action_File_PageSetup_triggered() {
    withActiveDocumentWindow(&CMdiChild::pageSetup);
}

void CMainWindow::on_action_File_PrintPreview_triggered() {
    withActiveDocumentWindow(&CMdiChild::printPreview);
}

void CMainWindow::on_action_File_Print_triggered() {
    withActiveDocumentWindow(&CMdiChild::print);
}

void CMainWindow::withActiveDocumentWindow(void (CMdiChild::*operation)()) {
    runReportingExceptions([&] {
        if (CMdiChild *child = activeDocumentWindow())
            (child->*operation)();
    });
}

void CMainWindow::on_action_File_Exit_triggered() {
    close();
}

void CMainWindow::onAction_File_Recent_File_triggered() {
    runReportingExceptions([this] {
        auto *action = qobject_cast<QAction *>(sender());
        if (!action)
            return;
        const QString path = action->data().toString();
        if (CMdiChild *open = findDocumentWindow(path, true)) {
            m_ui.mdiArea->setActiveSubWindow(open);
            return;
        }
        if (QFile::exists(path)) {
            openDocument(path, true);
            return;
        }
        const int answer = showMessageBox(
            tr("File is not found \"%1\".\nWould you like to remove reference to file from menu?").arg(path),
            QMessageBox::Information, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            loadRecentFiles();
            updateRecentFileActions();
        }
    });
}

void CMainWindow::setupRecentFiles() {
    for (QAction *&action : m_recentFileActions) {
        action = new QAction(this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &CMainWindow::onAction_File_Recent_File_triggered);
    }
    loadRecentFiles();
    updateRecentFileActions();
    for (QAction *action : m_recentFileActions)
        m_ui.menuRecent_Files->addAction(action);
}

void CMainWindow::loadRecentFiles() {
    QSettings settings = recentFileSettings();
    m_recentFiles = settings.value(QStringLiteral("RecentFiles")).toStringList();
    for (qsizetype i = m_recentFiles.size() - 1; i >= 0; --i) {
        if (!QFile::exists(m_recentFiles.at(i))) {
            m_recentFiles.removeAt(i);
            settings.setValue(QStringLiteral("RecentFiles"), m_recentFiles);
        }
    }
}

void CMainWindow::updateRecentFileActions() {
    for (QAction *action : m_recentFileActions)
        action->setVisible(false);
    const int count = std::min<int>(recentFileCount, int(m_recentFiles.size()));
    for (int i = 0; i < count; ++i) {
        QAction *action = m_recentFileActions[i];
        action->setText(QStringLiteral("%1\t%2").arg(i + 1).arg(QFileInfo(m_recentFiles.at(i)).fileName()));
        action->setData(m_recentFiles.at(i));
        action->setVisible(true);
    }
    m_ui.menuRecent_Files->setEnabled(!m_recentFiles.isEmpty());
}

void CMainWindow::addRecentFile(const QString &path) {
    QSettings settings = recentFileSettings();
    const QString key = backslashed(path);
    m_recentFiles.removeIf([&](const QString &entry) { return backslashed(entry) == key; });
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > recentFileCount)
        m_recentFiles.removeLast();
    settings.setValue(QStringLiteral("RecentFiles"), m_recentFiles);
    settings.sync();
    loadRecentFiles();
    updateRecentFileActions();
}

void CMainWindow::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CMainWindow::dropEvent(QDropEvent *event) {
    runReportingExceptions([&] {
        if (!event->mimeData()->hasUrls())
            return;
        bool opened = false;
        for (const QUrl &url : event->mimeData()->urls()) {
            const QString path = url.toLocalFile();
            if (path.isEmpty())
                continue;
            opened = openDocument(path, false) != nullptr;
        }
        if (opened)
            OnUpdateUIState();
    });
}

CPluginString CMainWindow::getActiveDocumentUuid() {
    CMdiChild *child = activeDocumentWindow();
    IDocument *document = child ? child->document() : nullptr;
    return document ? plugin::toPluginLatin1(document->GetDocumentUuid()) : CPluginString();
}

CPluginString CMainWindow::getActiveDocumentPath() {
    CMdiChild *child = activeDocumentWindow();
    IDocument *document = child ? child->document() : nullptr;
    return document ? plugin::toPluginUtf8(document->GetFilePath()) : CPluginString();
}

CPluginString CMainWindow::getLanguageLocale() {
    const QString locale =
        CGlobalConfig::instance().GetProperty(QStringLiteral("@application_language_locale"), QStringLiteral("en")).toString();
    return CPluginString(locale.toLocal8Bit().constData());
}
