// Opening a file from the main window's File > Open: a long file shows the window painted with a
// progress bar in its status bar before the file is read, the bar moves from 0 to 100 while the
// file is read and scheduled, and it goes once the document is in; a short file opens without a
// bar.

#include "tests/app/PlanSession.h"

#include "app/mainwindow/OpenProgress.h"
#include "bench/support/LayeredPlan.h"
#include "engine/Document.h"
#include "engine/IDocumentServices.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/XmlDocumentServices.h"
#include "storage/ComObject.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace kvt::test;

namespace {

// For every paint of a progress bar in the status bar: how many document windows were open, and
// the bar's value.
class StatusBarPaints : public QObject {
public:
    explicit StatusBarPaints(CMainWindow &window) : m_window(window) { window.statusBar()->installEventFilter(this); }

    std::vector<int> barPaints;
    std::vector<int> values;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A child is announced while it is still being made: its kind is asked when it paints.
        if (event->type() == QEvent::ChildAdded && watched == m_window.statusBar())
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        if (event->type() == QEvent::Paint)
            if (const auto *bar = qobject_cast<QProgressBar *>(watched)) {
                barPaints.push_back(int(m_window.ui().mdiArea->subWindowList().size()));
                values.push_back(bar->value());
            }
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

TEST(OpenProgressSession, LongFilePaintsABarBeforeTheDocumentAndOnlyLongFiles) {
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

// A generated plan of some thousand tasks, a little over the long-open size as project XML and as
// a saved project: opened through File > Open, the bar is painted at 0 before the document
// window, then with values between 0 and 100 that never go back, and goes; the plan is the one a
// document reads from the same file without any window.
TEST(OpenProgressSession, LargePlanMovesTheBarWhileReadingAndOpensAsWithoutIt) {
    const XmlImports imports;
    // Every step painted: how often the bar is painted depends on the machine's speed otherwise.
    const int interval = COpenProgress::setPaintInterval(0);
    const auto restore = qScopeGuard([interval] { COpenProgress::setPaintInterval(interval); });
    QTemporaryDir dir;
    const QString xmlPath = dir.filePath(QStringLiteral("layered.xml"));
    {
        QFile file(xmlPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kvt::bench::LayeredPlan(4000).projectXml().toUtf8());
    }
    ASSERT_GE(QFileInfo(xmlPath).size(), COpenProgress::kLongOpenBytes);

    // The plan as a document reads it by itself, saved as a project as well.
    auto reference = CHeapComObject<CDocument>::Create();
    reference->Initialize();
    reference->NewFromFile(xmlPath);
    QCoreApplication::sendPostedEvents(dynamic_cast<QObject *>(reference->GetScheduleEngine()), QEvent::MetaCall);
    const QStringList expected = PlanSession::planText(*reference->GetProject());
    ASSERT_EQ(expected.size(), 4000);
    const QString kvtPath = dir.filePath(QStringLiteral("layered.kvt"));
    reference->Save(kvtPath);
    ASSERT_GE(QFileInfo(kvtPath).size(), COpenProgress::kLongOpenBytes);

    for (const QString &path : {xmlPath, kvtPath}) {
        SCOPED_TRACE(path.toStdString());
        PlanSession session;
        StatusBarPaints paints(session.window());
        session.files->answers = QStringList{path};
        session.action("action_File_Open")->trigger();
        ASSERT_TRUE(session.rebindViews());

        ASSERT_FALSE(paints.values.empty());
        EXPECT_EQ(paints.barPaints.front(), 0);
        EXPECT_EQ(paints.values.front(), 0);
        EXPECT_TRUE(std::is_sorted(paints.values.cbegin(), paints.values.cend()));
        EXPECT_LE(paints.values.back(), 100);
        // Several steps between the ends, painted while the file was read, before its window came.
        std::set<int> between;
        for (std::size_t i = 0; i < paints.values.size(); ++i)
            if (paints.values[i] > 0 && paints.values[i] < 100 && paints.barPaints[i] == 0)
                between.insert(paints.values[i]);
        EXPECT_GE(between.size(), 5U);
        EXPECT_TRUE(session.window().statusBar()->findChildren<QProgressBar *>().isEmpty());

        EXPECT_EQ(PlanSession::planText(session.project()), expected);
    }
}
