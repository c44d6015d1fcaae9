// CMainWindow: the application styles, the languages menu, the tray icon and auto-save with the
// recovery dialog.

#include "app/mainwindow/MainWindow.h"

#include "app/Application.h"
#include "app/dialogs/AutoSaveDlg.h"
#include "app/dialogs/AutoSaveDlgModel.h"
#include "engine/AutoSaveCopy.h"
#include "app/mainwindow/DocumentWindow.h"
#include "engine/Document.h"
#include "storage/GlobalConfig.h"
#include "ui/ApplicationStyle.h"
#include "ui/ExceptionReport.h"
#include "ui/MessageBox.h"
#include "ui/TrayMessage.h"

#include <QActionGroup>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTranslator>

namespace {
// Sets up the parts of the main window that outlive a single document: the style group, the
// languages menu, the tray menu and the auto-save timers with their recovery dialog. The style and
// the language are read from the global configuration at start; a style choice is applied at once,
// a language choice is only stored for the next start. Auto-save runs from a periodic timer and a
// short retry timer that end in the same slot, which hands the modified documents to
// autoSaveDocuments. The paths of the copies written here are gathered in m_autoSaveCopies, so
// that removeOwnAutoSaveCopies deletes those and leaves other recovery files alone.
const int autoSaveInterval = 60000;  // ms; fixed
// A tick put off by a modal operation is taken again this soon, until the operation has ended.
const int autoSaveRetryInterval = 1000;  // ms
}  // namespace

// --- styles -------------------------------------------------------------------------------------

void CMainWindow::setupStyles() {
    // An action must be made visible before the stored code is looked up below, because a hidden
    // one is passed over in favour of the default style. The actions that only Windows gets join
    // the group inside the #ifdef.
    m_styleGroup = new QActionGroup(this);
    m_styleGroup->setExclusive(true);
    m_styleGroup->addAction(m_ui.action_Window_Plastique_Style);
    m_styleGroup->addAction(m_ui.action_Window_Cleanlooks_Style);
    m_styleGroup->addAction(m_ui.action_Window_Default_Style);
    m_ui.action_Window_Windows_Style->setVisible(true);
    m_styleGroup->addAction(m_ui.action_Window_Windows_Style);
#ifdef Q_OS_WIN
    m_ui.action_Windows_Vista_Style->setVisible(true);
    m_styleGroup->addAction(m_ui.action_Windows_Vista_Style);
    for (QAction *action : {m_ui.action_Window_WindowsXP_Style, m_ui.action_Window_DotNetOffice_Style,
                            m_ui.action_Window_DotNetStandard_Style}) {
        action->setVisible(true);
        m_styleGroup->addAction(action);
    }
#else
    m_ui.action_Window_Windows_Style->setChecked(true);
#endif
    // These slots are connected by hand because their names do not fit the on_object_signal
    // pattern that Qt's connection by name looks for.
    connect(m_ui.action_Window_DotNetOffice_Style, &QAction::triggered, this,
            &CMainWindow::action_Window_DotNetOffice_Style_trigged);
    connect(m_ui.action_Window_DotNetStandard_Style, &QAction::triggered, this,
            &CMainWindow::action_Window_DotNetStandard_Style_trigged);
    connect(m_ui.action_Windows_Vista_Style, &QAction::triggered, this,
            &CMainWindow::on_action_Window_WindowsVista_Style_triggered);

    // With nothing stored, or a value that is no number, the code is 0, which selects the default
    // entry of the table below.
    styleCode = CGlobalConfig::instance().GetProperty(QStringLiteral("@application_style"), 0).toInt();
    struct CodeSlot {
        QAction *action;
        void (CMainWindow::*slot)();
    };
    // The index is the style code: entry 4 holds the slot that calls applyApplicationStyle(4). The
    // order here and the numbers in the slots must change together; entry 0 is the default style.
    const CodeSlot byCode[] = {
        {m_ui.action_Window_Default_Style, &CMainWindow::on_action_Window_Default_Style_triggered},
        {m_ui.action_Window_Plastique_Style, &CMainWindow::on_action_Window_Plastique_Style_triggered},
        {m_ui.action_Window_Cleanlooks_Style, &CMainWindow::on_action_Window_Cleanlooks_Style_triggered},
        {m_ui.action_Window_WindowsXP_Style, &CMainWindow::on_action_Window_WindowsXP_Style_triggered},
        {m_ui.action_Window_Windows_Style, &CMainWindow::on_action_Window_Windows_Style_triggered},
        {m_ui.action_Windows_Vista_Style, &CMainWindow::on_action_Window_WindowsVista_Style_triggered},
        {m_ui.action_Window_DotNetStandard_Style, &CMainWindow::action_Window_DotNetStandard_Style_trigged},
        {m_ui.action_Window_DotNetOffice_Style, &CMainWindow::action_Window_DotNetOffice_Style_trigged},
    };
    // Codes outside 1 to 7 take entry 0, so 0, -1 and 8 all give the default style and the table
    // is not read past its end.
    CodeSlot chosen = styleCode >= 1 && styleCode <= 7 ? byCode[styleCode] : byCode[0];
    if (!chosen.action->isVisible())
        chosen = byCode[0];
    // setChecked does not emit triggered, so the slot has to be called as well to apply the style.
    // The group is exclusive, so this also unchecks an entry checked earlier.
    chosen.action->setChecked(true);
    (this->*chosen.slot)();
}

void CMainWindow::on_action_Window_Plastique_Style_triggered() {
    applyApplicationStyle(1);
}

void CMainWindow::on_action_Window_Cleanlooks_Style_triggered() {
    applyApplicationStyle(2);
}

void CMainWindow::on_action_Window_WindowsXP_Style_triggered() {
    applyApplicationStyle(3);
}

void CMainWindow::on_action_Window_Windows_Style_triggered() {
    applyApplicationStyle(4);
}

void CMainWindow::on_action_Window_WindowsVista_Style_triggered() {
    applyApplicationStyle(5);
}

void CMainWindow::action_Window_DotNetStandard_Style_trigged() {
    applyApplicationStyle(6);
}

void CMainWindow::action_Window_DotNetOffice_Style_trigged() {
    applyApplicationStyle(7);
}

// The default has no number of its own in applyApplicationStyle's calls: defaultStyleCode()
// supplies the code when the slot runs.
void CMainWindow::on_action_Window_Default_Style_triggered() {
    applyApplicationStyle(defaultStyleCode());
}

void CMainWindow::on_action_Window_Gtk_Style_triggered() {
    // No style of its own: the entry changes nothing.
}

// --- languages ----------------------------------------------------------------------------------

void CMainWindow::setupLanguagesMenu() {
    // The group's triggered signal comes from a user's choice, not from setChecked. Checking the
    // current language while the menu is filled therefore does not run onSwitchLanguage and its
    // restart message.
    m_languageGroup = new QActionGroup(this);
    connect(m_languageGroup, &QActionGroup::triggered, this, &CMainWindow::onSwitchLanguage);
    const QString folder = theApplication ? theApplication->translationsFolder()
                                          : QCoreApplication::applicationDirPath() + QStringLiteral("/translations");
    const QString locale =
        CGlobalConfig::instance().GetProperty(QStringLiteral("@application_language_locale"), QStringLiteral("en"))
            .toString();
    fillLanguagesMenu(m_ui.menuLanguages, m_languageGroup, folder, locale);
}

// Adds one checkable entry for each translation file in the folder, with the language code as the
// action's data, and then the fixed English entry. onSwitchLanguage stores that data, and the next
// start passes it back here as the locale. A locale that matches no entry leaves all of them
// unchecked.
void CMainWindow::fillLanguagesMenu(QMenu *menu, QActionGroup *group, const QString &folder, const QString &locale) {
    const QStringList names =
        QDir(folder).entryList(QStringList{QStringLiteral("kvt_*.qm")}, QDir::NoFilter, QDir::NoSort);
    for (const QString &name : names) {
        // The code is what stands between the first underscore and the ending: kvt_de.qm gives de,
        // and kvt_pt_BR.qm gives pt_BR.
        QString code = name.mid(name.indexOf(QLatin1Char('_')) + 1);
        code.chop(3);
        // English has its own entry at the end of the menu, so a file for it must not add a second
        // one.
        if (code == QLatin1String("en"))
            continue;
        // This translator is never installed; it only reads how the file translates the word
        // "English" in the MainWindow context, which serves as the entry's label. A file that does
        // not load or lacks the text is listed under its code.
        QTranslator translator;
        QString text;
        if (translator.load(name, folder))
            text = translator.translate("MainWindow", "English");
        auto *action = new QAction(text.isEmpty() ? code : text, menu);
        action->setCheckable(true);
        action->setData(code);
        menu->addAction(action);
        group->addAction(action);
        action->setChecked(code == locale);
    }
    if (!names.isEmpty())
        menu->addSeparator();
    auto *english = new QAction(QStringLiteral("Default language (English)"), menu);
    english->setCheckable(true);
    english->setData(QStringLiteral("en"));
    menu->addAction(english);
    group->addAction(english);
    english->setChecked(locale == QLatin1String("en"));
}

void CMainWindow::onSwitchLanguage(QAction *action) {
    runReportingExceptions([&] {
        if (!action)
            return;
        // Only the setting changes here. The texts on screen stay as they are, hence the message
        // about restarting.
        CGlobalConfig::instance().SetProperty(QStringLiteral("@application_language_locale"), action->data());
        showInformationMessage(QStringLiteral("Restart application to take effect"));
    });
}

// --- tray ---------------------------------------------------------------------------------------

void CMainWindow::setupTrayIcon() {
    auto *hide = new QAction(tr("&Hide"), this);
    connect(hide, &QAction::triggered, this, &QWidget::hide);
    auto *maximize = new QAction(tr("Ma&ximize"), this);
    connect(maximize, &QAction::triggered, this, &QWidget::showMaximized);
    auto *restore = new QAction(tr("&Restore"), this);
    connect(restore, &QAction::triggered, this, &QWidget::showNormal);
    auto *quit = new QAction(tr("&Quit"), this);
    // Quitting closes the window first, so modified documents are asked about as on Exit.
    connect(quit, &QAction::triggered, this, [this] {
        // close() returns false when the window refuses to close, and the program then goes on
        // running.
        if (close())
            QCoreApplication::quit();
    });
    // The menu is built even where the system has no tray; in that case the method returns before
    // any icon is made and theTrayIcon is not set.
    m_trayMenu = new QMenu(this);
    m_trayMenu->addAction(hide);
    m_trayMenu->addAction(maximize);
    m_trayMenu->addAction(restore);
    m_trayMenu->addSeparator();
    m_trayMenu->addAction(quit);
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayIcon = new QSystemTrayIcon(this);
    // A tray icon does not take ownership of its context menu; the menu belongs to the window, its
    // parent.
    m_trayIcon->setContextMenu(m_trayMenu);
    m_trayIcon->setIcon(windowIcon());
    m_trayIcon->show();
    // Makes the icon reachable outside this class. The window still owns it, so the pointer must
    // not be used after the window is gone.
    theTrayIcon = m_trayIcon;
}

// --- auto-save ----------------------------------------------------------------------------------

QString CMainWindow::autoSavePattern() {
    // The joined pattern is *_autotmp.*, so Plan_autotmp.kvt matches and Plan.kvt does not.
    return QStringLiteral("*") + QStringLiteral("_autotmp.") + QStringLiteral("*");
}

// Starts the periodic timer, prepares the retry timer without starting it, and offers the copies
// found in the auto-save folder. The recovery dialog is connected and shown only when its model
// has rows; a file chosen there opens through on_file_Open.
void CMainWindow::setupAutoSave() {
    m_autoSaveTimer = new QTimer(this);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &CMainWindow::on_autoSaveTimer);
    m_autoSaveTimer->start(autoSaveInterval);
    m_autoSaveRetryTimer = new QTimer(this);
    // Single shot, so each retry has to be asked for: on_autoSaveTimer starts it again as long as
    // it finds a modal widget.
    m_autoSaveRetryTimer->setSingleShot(true);
    m_autoSaveRetryTimer->setInterval(autoSaveRetryInterval);
    connect(m_autoSaveRetryTimer, &QTimer::timeout, this, &CMainWindow::on_autoSaveTimer);
    m_autoSaveDialog = new CAutoSaveDlg(CBaseDocument::AutoSaveFolder(), autoSavePattern(), this);
    if (m_autoSaveDialog->model()->rowCount() > 0) {
        connect(m_autoSaveDialog, &CAutoSaveDlg::fileOpen, this, &CMainWindow::on_file_Open);
        m_autoSaveDialog->show();
    }
}

void CMainWindow::on_autoSaveTimer() {
    runReportingExceptions([this] {
        if (QApplication::activeModalWidget()) {
            // A modal operation runs: its work comes first, and the copies are taken as soon as it
            // has ended rather than a whole interval later.
            m_autoSaveRetryTimer->start();
            return;
        }
        // Cancels a retry that is still waiting when the periodic tick comes first. If a dialog
        // closes at 119.8 s with a retry due at 120.5 s, the tick at 120 s takes the copies and no
        // second pass follows half a second later.
        m_autoSaveRetryTimer->stop();
        // Every modified document, whichever window is active: a copy is never older than the
        // interval, also for a document edited before another window came to the front.
        autoSaveDocuments(true);
    });
}

// Writes a recovery copy of each modified document, either in all document windows or in the
// active one alone. A failure in one document does not keep the others from being copied; the
// failures are gathered and shown together at the end.
void CMainWindow::autoSaveDocuments(bool everyWindow) {
    QList<CMdiChild *> windows;
    if (everyWindow) {
        // The area may hold sub-windows that are not document windows; the cast leaves them out.
        for (QMdiSubWindow *window : m_ui.mdiArea->subWindowList(QMdiArea::CreationOrder))
            if (auto *child = qobject_cast<CMdiChild *>(window))
                windows.append(child);
    } else if (CMdiChild *child = activeDocumentWindow()) {
        windows.append(child);
    }
    m_autoSaveFailuresTold.removeAll(nullptr);
    QStringList failures;
    for (CMdiChild *child : windows) {
        if (!child->isWindowModified() || !child->baseDocument())
            continue;
        // Comes before AutoSave, so that whatever it stores is in place when the copy is written.
        child->SaveSettings();
        try {
            child->baseDocument()->AutoSave();
            // A success ends the silence about this window. If ticks 1 and 2 fail, only the first
            // is told; if tick 3 succeeds and tick 4 fails, the user is told again.
            m_autoSaveFailuresTold.removeAll(child);
        } catch (const std::exception &error) {
            // The document itself is untouched and the next tick tries again; the user learns once
            // that there is no copy to fall back on, and why, rather than after a crash.
            qWarning() << "Auto-save failed:" << error.what();
            if (m_autoSaveFailuresTold.contains(child))
                continue;
            m_autoSaveFailuresTold.append(child);
            failures << tr("No recovery copy of \"%1\" could be kept: %2")
                            .arg(child->document()->GetName(), QString::fromUtf8(error.what()));
        }
    }
    // One box after the copies: while it is up the user may close any of the windows.
    if (!failures.isEmpty())
        showWarningMessage(failures.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                           tr("Save your changes: if the program ends unexpectedly, they cannot be recovered."));
}

// Notes the path of the document's latest copy, once, so that it can be deleted after the window
// has gone. The path is read from the document, so this must be called while the document still
// exists; a null child or a document without a copy adds nothing.
void CMainWindow::keepAutoSaveCopyOf(CMdiChild *child) {
    CBaseDocument *document = child ? child->baseDocument() : nullptr;
    if (document && !document->GetLastAutoSaveFile().isEmpty() &&
        !m_autoSaveCopies.contains(document->GetLastAutoSaveFile()))
        m_autoSaveCopies.append(document->GetLastAutoSaveFile());
}

// Deletes the copies noted earlier and those of the windows still open, which are added first. It
// works from the list, not from the file pattern, so a recovery file that was never noted stays in
// the folder.
void CMainWindow::removeOwnAutoSaveCopies() {
    for (CMdiChild *child : m_ui.mdiArea->findChildren<CMdiChild *>())
        keepAutoSaveCopyOf(child);
    for (const QString &path : std::as_const(m_autoSaveCopies))
        AutoSaveCopy::remove(path);
    m_autoSaveCopies.clear();
}
