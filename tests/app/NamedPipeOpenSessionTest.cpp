// File > Open of a named pipe, in the real main window with the program's modules: under every
// name the window opens or imports by, the pipe is refused in words at once, before any dialog asks
// about it, and no window opens.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgramDocumentServices.h"
#include "tests/app/VantorModule.h"
#include "tests/app/WorkbookPlugin.h"

#include "pluginhost/PluginManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace kvt::test;

namespace {

// A writer that comes to the pipe only after a long while: a read that waits for one then ends,
// and the session fails on its time instead of holding the suite.
class LateWriter {
public:
    explicit LateWriter(const QString &pipe) : m_name(QFile::encodeName(pipe)) {
        m_thread = std::thread([this] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!m_stop && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Opening for writing without waiting succeeds only while a reader waits.
            while (!m_stop) {
                const int fd = ::open(m_name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    ::close(fd);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        });
    }
    ~LateWriter() {
        m_stop = true;
        m_thread.join();
    }

private:
    QByteArray m_name;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST(NamedPipeOpenSession, FileOpenOfANamedPipeIsRefusedInWordsUnderEveryName) {
    ProgramModules modules;
    ProgramDocumentServices dispatch;
    PlanSession session;
    CPluginManager &plugins = CPluginManager::instance();
    VantorModule::load();
    if (plugins.pluginNameOfModule(QStringLiteral("Tabrel")).isEmpty())
        plugins.loadPlugin(QStringLiteral(KVT_PROGRAM_MODULES_DIR "/Tabrel.so"));
    ASSERT_FALSE(plugins.pluginNameOfModule(QStringLiteral("Tabrel")).isEmpty());
    for (const char *name : {"f.kvt", "f.xml", "f.xlsx", "f.xls", "f.mpp"}) {
        SCOPED_TRACE(name);
        const QString pipe = session.dir.file(QLatin1String(name));
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        LateWriter writer(pipe);
        session.boxes.sink->shown.clear();
        // A dialog that would ask about the pipe's content (the workbook wizard) is closed and noted.
        QString asked;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&asked] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                asked = dialog->windowTitle();
                dialog->reject();
            }
        });
        closer.start(1000);
        QElapsedTimer clock;
        clock.start();
        session.files->answers << pipe;
        session.action("action_File_Open")->trigger();
        PlanSession::settle();
        closer.stop();
        EXPECT_LT(clock.elapsed(), 20000) << "the open waited on the pipe";
        EXPECT_EQ(asked, QString()) << "a dialog asked about the pipe";
        EXPECT_EQ(session.window().activeDocumentWindow(), nullptr);
        ASSERT_EQ(session.boxes.shown().size(), 1);
        const QString text = session.boxes.shown()[0].text;
        EXPECT_TRUE(text.contains(QStringLiteral("The path does not name a regular file."))) << text.toStdString();
        EXPECT_EQ(session.boxes.shown()[0].icon, QMessageBox::Critical) << text.toStdString();
    }
}

}  // namespace
