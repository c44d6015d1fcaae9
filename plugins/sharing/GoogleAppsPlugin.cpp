/*
 * Connects five menu actions to the dialogs and to a background delete worker. The host calls
 * initialize, which builds the menu; each action then reaches its handler through a delegate.
 * Open, publish and delete start disabled and follow the outcome of the login dialog. Opening a
 * project or publishing one for the first time stores its service identifier under the host's
 * document identifier, and later publishing and deleting look it up there. release must be the
 * last call, since it destroys the object.
 */
#include "plugins/sharing/GoogleAppsPlugin.h"

#include "plugins/sharing/DownloadFolder.h"
#include "plugins/sharing/QDeleteProjectThread.h"
#include "plugins/sharing/QLoginDialog.h"
#include "plugins/sharing/QPublishDlg.h"
#include "plugins/sharing/QSelectProjectDlg.h"
#include "plugins/sharing/ShareMessageBox.h"
#include "plugins/sharing/ShareText.h"
#include "plugins/sharing/ShareWorker.h"
#include "pluginhost/PluginText.h"

#include <QApplication>
#include <QDir>

namespace kvt::sharing {

using ActionDelegateLogin = ActionDelegate<GoogleAppsPlugin, &GoogleAppsPlugin::onLogin>;
using ActionDelegateOpen = ActionDelegate<GoogleAppsPlugin, &GoogleAppsPlugin::onOpen>;
using ActionDelegatePublish = ActionDelegate<GoogleAppsPlugin, &GoogleAppsPlugin::onPublish>;
using ActionDelegateDelete = ActionDelegate<GoogleAppsPlugin, &GoogleAppsPlugin::onDelete>;
using ActionDelegateSettings = ActionDelegate<GoogleAppsPlugin, &GoogleAppsPlugin::onSettings>;

namespace {

const QString kTitle = QStringLiteral("Google Apps");

void inform(QMessageBox::Icon icon, const QString &text)
{
    showShareBox(QApplication::activeWindow(), icon, kTitle, text);
}

}  // namespace

// The plug-in is not a QObject, so m_context serves as the receiver in connect; destroying it cuts
// the connection.
GoogleAppsPlugin::GoogleAppsPlugin() : m_context(std::make_unique<QObject>())
{
    // This order must match the texts in registerMenu, which pairs actions and delegates by index.
    m_delegates.push_back(std::make_unique<ActionDelegateLogin>(this));
    m_delegates.push_back(std::make_unique<ActionDelegateOpen>(this));
    m_delegates.push_back(std::make_unique<ActionDelegatePublish>(this));
    m_delegates.push_back(std::make_unique<ActionDelegateDelete>(this));
    m_delegates.push_back(std::make_unique<ActionDelegateSettings>(this));
}

GoogleAppsPlugin::~GoogleAppsPlugin() = default;

CPluginString GoogleAppsPlugin::getDescription()
{
    return plugin::toPluginUtf8(
        shareText("Google Apps plug-in enables sharing project plans created in Kavetra using Google Apps."));
}

bool GoogleAppsPlugin::initialize(plugin::IPluginEngine *engine)
{
    m_engine = engine;
    registerMenu();
    return true;
}

void GoogleAppsPlugin::release()
{
    // The delete worker's answer goes nowhere once the plug-in is gone.
    m_context.reset();
    ShareWorker::finishAll();
    // InitKVTPlugin made the object with new, so it ends itself here; nothing may touch a member
    // after this.
    delete this;
}

void GoogleAppsPlugin::registerMenu()
{
    // Without a GUI engine the action pointers stay null, which is why later uses check them;
    // initialize still succeeds.
    plugin::IGuiEngine *gui = m_engine ? m_engine->getGuiEngine() : nullptr;
    if (!gui)
        return;
    const char *const texts[] = {"Login/Logout...", "Open Project...", "Save and Publish Project...",
                                 "Delete Project...", "Settings..."};
    plugin::IAction *actions[5] = {};
    for (int i = 0; i < 5; ++i) {
        actions[i] = gui->createAction(plugin::toPluginUtf8(shareText(texts[i])));
        if (actions[i])
            actions[i]->setDelegate(m_delegates[std::size_t(i)].get());
    }
    // These indices follow the order of texts. The login action is not kept, since nothing here
    // disables it.
    m_open = actions[1];
    m_publish = actions[2];
    m_delete = actions[3];
    m_settings = actions[4];
    setActionsEnabled(false);
    if (m_settings)
        m_settings->setEnabled(false);

    // The first two titles are looked up in the context "CMainWindowClass", not through shareText,
    // so they must stay spelled as in that context to be translated.
    plugin::IMenu *menu = gui->insertMenu(
        plugin::toPluginUtf8(QCoreApplication::translate("CMainWindowClass", "Tools")),
        plugin::toPluginUtf8(QCoreApplication::translate("CMainWindowClass", "Plug-in Manager ...")), "Google Apps");
    if (!menu)
        return;
    menu->addAction(actions[0]);
    menu->addSeparator();
    menu->addAction(actions[1]);
    menu->addAction(actions[2]);
    menu->addAction(actions[3]);
    menu->addSeparator();
    menu->addAction(actions[4]);
}

// Covers the three actions that need a login; the settings action is not among them and is
// switched off by the callers.
void GoogleAppsPlugin::setActionsEnabled(bool enabled)
{
    for (plugin::IAction *action : {m_open, m_publish, m_delete}) {
        if (action)
            action->setEnabled(enabled);
    }
}

void GoogleAppsPlugin::onLogin()
{
    QLoginDialog dialog;
    if (dialog.exec() == QDialog::Accepted) {
        setActionsEnabled(true);
        return;
    }
    // Any result but Accepted counts as not logged in, so cancelling the dialog turns the actions
    // off too.
    setActionsEnabled(false);
    if (m_settings)
        m_settings->setEnabled(false);
}

void GoogleAppsPlugin::onOpen()
{
    QSelectProjectDlg dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::optional<ProjectRecord> record = dialog.selectedProject();
    if (!record)
        return;
    // Nothing is downloaded here: the record from the dialog must already hold the document's
    // bytes.
    const QString path = writeDownload(record->name(), record->data());
    if (path.isEmpty()) {
        inform(QMessageBox::Warning, shareText("The downloaded project could not be written to the disk."));
        return;
    }
    plugin::IAppEngine *app = m_engine ? m_engine->getAppEngine() : nullptr;
    if (!app)
        return;
    // The host reads the path as Latin-1; the folder's path may hold other characters.
    const QByteArray latin1 = path.toLatin1();
    // Converting back reveals a loss: a path with "é" returns unchanged, while one with "ł" does
    // not and is refused, so the host is never handed a wrong path.
    if (QString::fromLatin1(latin1) != path) {
        inform(QMessageBox::Warning, shareText("The project was saved as %1 but cannot be opened from there.").arg(path));
        return;
    }
    app->openDocument(CPluginString(latin1.constData()));
    // Asked for only after openDocument, because it belongs to whichever document is active. An
    // empty identifier is not stored, or documents without one would share a single key.
    const CPluginString uuid = app->getActiveDocumentUuid();
    if (uuid.length() > 0)
        m_projectIds.insert(QByteArray(uuid.c_str(), int(uuid.length())), record->id());
}

void GoogleAppsPlugin::onPublish()
{
    plugin::IAppEngine *app = m_engine ? m_engine->getAppEngine() : nullptr;
    if (!app)
        return;
    const CPluginString uuidText = app->getActiveDocumentUuid();
    const QByteArray uuid(uuidText.c_str(), int(uuidText.length()));
    // An empty id means that the document has no service project yet, and publishing then creates
    // a new one.
    const QString id = uuid.isEmpty() ? QString() : m_projectIds.value(uuid);
    const bool saved = app->saveDocument(app->getActiveDocumentPath());
    // Read after the save, so that a path set by saving is the one published.
    const QString path = plugin::fromPluginUtf8(app->getActiveDocumentPath());
    // Tested before the save result, so a document without a path gets the advice to save it first
    // instead of a failure message naming no file.
    if (path.isEmpty()) {
        inform(QMessageBox::Warning, shareText("You first need to save the project before publishing."));
        return;
    }
    // The file on the disk is not the plan on the screen when the save failed (the host said
    // why): publishing it would send an earlier plan, or none.
    if (!saved) {
        inform(QMessageBox::Warning,
               shareText("The project was not published: it could not be saved to %1.").arg(QDir::toNativeSeparators(path)));
        return;
    }
    QPublishDlg dialog(id, path);
    // Only a first publication adds an entry; a document already linked keeps its id. The dialog's
    // id is read only after acceptance.
    if (dialog.exec() == QDialog::Accepted && id.isEmpty() && !uuid.isEmpty())
        m_projectIds.insert(uuid, dialog.projectId());
}

void GoogleAppsPlugin::onDelete()
{
    plugin::IAppEngine *app = m_engine ? m_engine->getAppEngine() : nullptr;
    const CPluginString uuidText = app ? app->getActiveDocumentUuid() : CPluginString();
    // Without an application engine or a document identifier the key is empty. onOpen and
    // onPublish store no empty key, so the lookup then gives an empty id and the handler stops
    // below.
    const QString id = m_projectIds.value(QByteArray(uuidText.c_str(), int(uuidText.length())));
    if (id.isEmpty()) {
        inform(QMessageBox::Information, shareText("You haven't open any project from Google Apps."));
        return;
    }
    if (showShareBox(QApplication::activeWindow(), QMessageBox::Question, kTitle,
                     shareText("Are you sure you want to delete this project and remove all added collaborations?"),
                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Stays disabled until the worker ends, so the menu cannot start a second deletion meanwhile.
    if (m_delete)
        m_delete->setEnabled(false);
    auto *worker = new QDeleteProjectThread;
    // Must be set before start, because the worker reads it in its own thread.
    worker->setProjectId(id);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The lambda runs in the thread that m_context belongs to, not in the worker, so it may change
    // actions and show message boxes.
    QObject::connect(worker, &QThread::finished, m_context.get(), [this, worker] {
        QApplication::restoreOverrideCursor();
        if (m_delete)
            m_delete->setEnabled(true);
        // Both results are read before deleteLater gives the worker up. The error is tested first,
        // because deleted is false after a failure as well and would give the less exact message.
        const QString error = worker->error();
        const bool deleted = worker->deleted();
        worker->deleteLater();
        if (!error.isEmpty())
            inform(QMessageBox::Warning, error);
        else if (deleted)
            inform(QMessageBox::Information, shareText("The project is successfully deleted."));
        else
            inform(QMessageBox::Warning,
                   shareText("Delete project failed. Only project owner can delete his project."));
    });
    worker->start();
}

void GoogleAppsPlugin::onSettings()
{
    showShareBox(QApplication::activeWindow(), QMessageBox::Information, QStringLiteral("Info"),
                 QStringLiteral("Not implemented yet"));
}

}  // namespace kvt::sharing
