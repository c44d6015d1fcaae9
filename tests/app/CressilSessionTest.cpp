// Tools > Google Apps in the real main window with the sharing module Cressil loaded, against the
// stand-in service program on 127.0.0.1: the sub-menu before "Plug-in Manager ...", the login
// that enables Open, Publish and Delete, and a project downloaded and opened in a new window.

#include "app/mainwindow/MainWindow.h"
#include "app/plugins/GuiEngineImpl.h"
#include "engine/Document.h"
#include "fields/ColumnTypes.h"
#include "pluginhost/PluginManager.h"
#include "pluginhost/PluginText.h"
#include "tests/app/PlanSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace cressil_session {

// Acts on the next modal window that satisfies the condition, polling from the event loop (also
// inside the modal window's own loop).
class CressilWhenModal {
public:
    // Polling starts with construction, so the object has to exist before the call that opens the
    // modal window: that call does not return until the window closes. The timer's callback holds
    // this object's address, so the object must stay where it was made while the timer runs.
    CressilWhenModal(std::function<bool(QWidget *)> ready, std::function<void(QWidget *)> act)
        : m_ready(std::move(ready)), m_act(std::move(act)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *widget = QApplication::activeModalWidget();
            // A window that is not ready yet is simply asked again at the next tick, 5 ms later,
            // so the condition may run many times and should change nothing.
            if (m_done || !widget || !m_ready(widget))
                return;
            // Set before acting, because the action's clicks can run the event loop again; a tick
            // arriving then would otherwise act a second time on the same window.
            m_done = true;
            m_act(widget);
        });
        m_timer.start();
    }
    bool done() const { return m_done; }

private:
    std::function<bool(QWidget *)> m_ready;
    std::function<void(QWidget *)> m_act;
    QTimer m_timer;
    bool m_done = false;
};

bool isForm(QWidget *widget, const char *objectName) { return widget->objectName() == QLatin1String(objectName); }

// The title must match the action's text exactly, dots included. Entries without a menu of their
// own are passed over, and no match gives null.
QMenu *subMenu(QMenu *menu, const QString &title) {
    for (QAction *action : menu->actions()) {
        if (action->menu() && action->text() == title)
            return action->menu();
    }
    return nullptr;
}

QAction *item(QMenu *menu, const QString &text) {
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// The stand-in service program serving one project, and its settings copied into the program's.
struct StandInService {
    QProcess process;
    bool started = false;
    StandInService(const QString &folder, const QString &document) {
        // The project is named Bridge here, ahead of the path of its file; the test later expects
        // the downloaded document to be called Bridge.kvt.
        process.start(QStringLiteral(KVT_SHARING_STUB_PATH),
                      {folder, QStringLiteral("Bridge=") + document});
        // The first output is taken as the sign that the program is up and has written its
        // settings file, which is read straight after. With no output in ten seconds, started
        // stays false and the test stops at its check.
        started = process.waitForReadyRead(10000);
        QSettings written(folder + QStringLiteral("/Kavetra.conf"), QSettings::IniFormat);
        QSettings settings;
        for (const char *key : {"Endpoint", "PublicKeyFile", "ApplicationID"}) {
            const QString name = QStringLiteral("Sharing/") + QLatin1String(key);
            settings.setValue(name, written.value(name));
        }
    }
    ~StandInService() {
        // The whole group goes, not just the three copied keys, so later tests in the same run do
        // not find the address of a service that has ended.
        QSettings().remove(QStringLiteral("Sharing"));
        process.terminate();
        process.waitForFinished(5000);
    }
};

// HOME at a temporary folder (the downloads go under its cache folder); auto-saved copies stay in
// the folder they went to before.
struct CressilHome {
    kvt::test::TempDir dir;
    QByteArray previous = qgetenv("HOME");
    CressilHome() {
        // The folder is read while HOME still has its old value and is then set explicitly. Done
        // after the next line, it could already follow the temporary HOME.
        CBaseDocument::SetAutoSaveFolder(CBaseDocument::AutoSaveFolder());
        qputenv("HOME", dir.path().toUtf8());
    }
    ~CressilHome() {
        qputenv("HOME", previous);
        CBaseDocument::SetAutoSaveFolder(QString());
    }
};

TEST(CressilSession, LogInAndOpenAProjectFromTheService) {
    // Declared first and so destroyed last: the session and the service end while HOME still
    // points at the temporary folder.
    CressilHome home;
    kvt::test::PlanSession session;
    ASSERT_TRUE(session.newPlan());
    session.typeInto(0, session.columnOf(ColumnType::Name), QStringLiteral("Pour the piers"));
    const QString served = session.dir.file(QStringLiteral("served.kvt"));
    // Besides comparing, this call writes the plan to the served path, which is the file the
    // service hands out below. An empty answer means the copy agrees with the plan.
    ASSERT_EQ(session.savedCopyDisagreement(served), "");
    StandInService service(session.dir.path(), served);
    ASSERT_TRUE(service.started) << service.process.readAllStandardError().toStdString();

    const QString modules = session.dir.file(QStringLiteral("modules"));
    ASSERT_TRUE(QDir().mkpath(modules));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVT_CRESSIL_MODULE), modules + QStringLiteral("/Cressil.so")));
    CPluginManager &plugins = CPluginManager::instance();
    // The registry hands this window to the module (an earlier window of the run may have been
    // the one it kept).
    plugins.setHostObjects(std::make_shared<plugin::CMainWindowGuiFactory>(&session.window()), &session.window(),
                           &session.window());
    plugins.setModulesFolder(modules);
    ASSERT_TRUE(plugins.loadPlugin(modules + QStringLiteral("/Cressil.so"))) << plugins.loadError(QStringLiteral("Cressil")).text().toStdString();
    // Unloading from a destructor also covers a failed ASSERT, which leaves the test early.
    // Declared after the session and the service, it runs before either ends, so the module goes
    // while the window it was given still exists.
    struct Unload {
        ~Unload() {
            CPluginManager::instance().unloadPlugin(QStringLiteral("Google Apps"));
            CPluginManager::instance().setModulesFolder(QString());
        }
    } unload;

    QMenu *tools = nullptr;
    for (QAction *entry : session.window().menuBar()->actions()) {
        if (entry->text() == QStringLiteral("Tools"))
            tools = entry->menu();
    }
    ASSERT_NE(tools, nullptr);
    QMenu *apps = subMenu(tools, QStringLiteral("Google Apps"));
    ASSERT_NE(apps, nullptr);
    const QList<QAction *> toolItems = tools->actions();
    const qsizetype place = toolItems.indexOf(apps->menuAction());
    ASSERT_GE(place, 0);
    // Two more entries must follow the sub-menu, the separator and the manager, because at() below
    // accepts only positions inside the list.
    ASSERT_LT(place + 2, toolItems.size());
    EXPECT_TRUE(toolItems.at(place + 1)->isSeparator());
    EXPECT_EQ(toolItems.at(place + 2)->text(), QStringLiteral("Plug-in Manager ..."));
    QAction *open = item(apps, QStringLiteral("Open Project..."));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->isEnabled());

    // Prepared before the menu item is triggered, since trigger() comes back only after the login
    // dialog has closed. That is why done() can be checked directly afterwards.
    CressilWhenModal login([](QWidget *w) { return isForm(w, "QLoginDialogClass"); }, [](QWidget *dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("editUser")), QStringLiteral("ann"));
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("editPass")), QStringLiteral("secret"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("buttonOk")), Qt::LeftButton);
    });
    item(apps, QStringLiteral("Login/Logout..."))->trigger();
    ASSERT_TRUE(login.done());
    EXPECT_TRUE(open->isEnabled());
    EXPECT_FALSE(item(apps, QStringLiteral("Settings..."))->isEnabled());

    // The form's name is tested first, so the tree is looked up only in the right dialog. Waiting
    // for the tree to be enabled holds the action back until the dialog lets a project be chosen.
    CressilWhenModal choose(
        [](QWidget *w) {
            return isForm(w, "QSelectProjectDlgClass") &&
                   w->findChild<QTreeWidget *>(QStringLiteral("treeProjectLocation"))->isEnabled();
        },
        [](QWidget *dialog) {
            auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("treeProjectLocation"));
            // The entry chosen lies three levels below the first top-level item, taking the first
            // child at each level. All of these must exist by the time the tree is enabled.
            tree->topLevelItem(0)->child(0)->child(0)->child(0)->setSelected(true);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("buttonOk")), Qt::LeftButton);
        });
    open->trigger();
    ASSERT_TRUE(choose.done());
    kvt::test::PlanSession::settle();
    const QString opened = plugin::fromPluginUtf8(session.window().getActiveDocumentPath());
    EXPECT_EQ(QFileInfo(opened).fileName(), QStringLiteral("Bridge.kvt"));
    EXPECT_TRUE(opened.startsWith(home.dir.path()) && opened.contains(QStringLiteral("/SharedProjects/")))
        << opened.toStdString();
    // A different path with the same bytes, checked below, shows that the window opened a
    // downloaded copy and not the file the service reads from.
    EXPECT_NE(opened, served);
    QFile download(opened), original(served);
    ASSERT_TRUE(download.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    EXPECT_EQ(download.readAll(), original.readAll());
    EXPECT_TRUE(session.boxes.shown().isEmpty());
}

}  // namespace cressil_session
