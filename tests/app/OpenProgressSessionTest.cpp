// Opening a file from the main window's File > Open: a long file shows the window painted with a
// busy bar in its status bar before the file is read, and the bar goes once the document is in;
// a short file opens without a bar.

#include "tests/app/PlanSession.h"

#include "app/mainwindow/OpenProgress.h"
#include "engine/IDocumentServices.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/XmlDocumentServices.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QProgressBar>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvt::test;

namespace {

// For every paint of a progress bar in the status bar: how many document windows were open.
class StatusBarPaints : public QObject {
public:
    explicit StatusBarPaints(CMainWindow &window) : m_window(window) { window.statusBar()->installEventFilter(this); }

    std::vector<int> barPaints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A child is announced while it is still being made: its kind is asked when it paints.
        if (event->type() == QEvent::ChildAdded && watched == m_window.statusBar())
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        if (event->type() == QEvent::Paint && qobject_cast<QProgressBar *>(watched))
            barPaints.push_back(int(m_window.ui().mdiArea->subWindowList().size()));
        return false;
    }

private:
    CMainWindow &m_window;
};

// Project XML read by the documents, the rest as before, while it lives.
class XmlImports {
public:
    XmlImports() { setDocumentServices(&m_xml); }
    ~XmlImports() { setDocumentServices(m_previous); }
    XmlImports(const XmlImports &) = delete;
    XmlImports &operator=(const XmlImports &) = delete;

private:
    IDocumentServices *m_previous = documentServices();
    CXmlDocumentServices m_xml{m_previous};
};

// A plan of two tasks; padding adds a comment of that many bytes, which the reader drops.
QString writePlan(const QTemporaryDir &dir, const QString &name, qint64 padding) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Name>Long</Name><Tasks>"
               "<Task><UID>1</UID><ID>1</ID><Name>Survey</Name><Duration>PT8H0M0S</Duration></Task>"
               "<Task><UID>2</UID><ID>2</ID><Name>Build</Name><Duration>PT16H0M0S</Duration></Task>"
               "</Tasks>\n<!--");
    file.write(QByteArray(padding, 'x'));
    file.write("-->\n</Project>\n");
    return path;
}

}  // namespace

TEST(OpenProgressSession, LongFilePaintsABusyBarBeforeTheDocumentAndOnlyLongFiles) {
    struct Case {
        qint64 padding;
        bool bar;
    };
    const XmlImports imports;
    for (const Case c : {Case{COpenProgress::kLongOpenBytes, true}, Case{0, false}}) {
        SCOPED_TRACE(c.padding);
        QTemporaryDir dir;
        PlanSession session;
        const QString path = writePlan(dir, QStringLiteral("plan.xml"), c.padding);
        ASSERT_FALSE(path.isEmpty());
        StatusBarPaints paints(session.window());
        session.files->answers = QStringList{path};
        session.action("action_File_Open")->trigger();
        ASSERT_TRUE(session.rebindViews());

        EXPECT_EQ(session.project().GetTaskByNumber(2)->GetName(), QStringLiteral("Build"));
        if (c.bar) {
            // Painted while no document window was there yet, that is before the file was read.
            ASSERT_FALSE(paints.barPaints.empty());
            EXPECT_EQ(paints.barPaints.front(), 0);
        } else {
            EXPECT_TRUE(paints.barPaints.empty());
        }
        // Afterwards no bar is left in the status bar.
        EXPECT_TRUE(session.window().statusBar()->findChildren<QProgressBar *>().isEmpty());
    }
}
