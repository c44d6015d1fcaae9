// Opening a file from the main window's File > Open: a long file shows the window painted with a
// progress bar in its status bar and, in the area, a window with the document's name before the
// file is read; the bar moves from 0 to 100 while the file is read and scheduled, the document
// window takes the name's place with its views showing the scheduled plan, and the bar goes. A
// long open that fails shows its message with neither window left. A short file opens without a
// bar or a name first.

#include "tests/app/PlanSession.h"
#include "tests/support/DamagedDocuments.h"

#include "app/mainwindow/OpenProgress.h"
#include "bench/support/LayeredPlan.h"
#include "engine/Document.h"
#include "engine/IDocumentServices.h"
#include "engine/IScheduleEngine.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "pluginhost/XmlDocumentServices.h"
#include "storage/ComObject.h"
#include "storage/ISqlStorage.h"
#include "ui/MessageBox.h"
#include "views/framework/document/MdiChild.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

using namespace kvt::test;

namespace {

// The area's windows: how many are document windows, and the title of the one that is not (the
// document's name painted while its file is read); empty when there is none.
int documentWindows(CMainWindow &window) {
    const QList<QMdiSubWindow *> windows = window.ui().mdiArea->subWindowList();
    return int(std::count_if(windows.cbegin(), windows.cend(),
                             [](QMdiSubWindow *sub) { return qobject_cast<CMdiChild *>(sub) != nullptr; }));
}

QString standInTitle(CMainWindow &window) {
    for (QMdiSubWindow *sub : window.ui().mdiArea->subWindowList())
        if (!qobject_cast<CMdiChild *>(sub))
            return sub->windowTitle();
    return QString();
}

// What the user saw while a file opened: for every paint of a progress bar in the status bar, the
// bar's value, how many document windows were open and the name standing in for the document
// then; and the title of every paint of a window in the area that was no document window.
class OpenPaints : public QObject {
public:
    explicit OpenPaints(CMainWindow &window) : m_window(window) {
        window.statusBar()->installEventFilter(this);
        window.ui().mdiArea->viewport()->installEventFilter(this);
    }

    struct BarPaint {
        int value;
        int documentWindows;
        QString standIn;
    };
    std::vector<BarPaint> bar;
    QStringList standInPaints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // A child of the status bar is announced while it is still being made: its kind is asked
        // when it paints. A window comes to the area made, its content (what paints) with it.
        if (event->type() == QEvent::ChildAdded && watched == m_window.statusBar())
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        if (event->type() == QEvent::ChildAdded && watched == m_window.ui().mdiArea->viewport())
            if (auto *sub = qobject_cast<QMdiSubWindow *>(static_cast<QChildEvent *>(event)->child());
                sub && !qobject_cast<CMdiChild *>(sub) && sub->widget())
                sub->widget()->installEventFilter(this);
        if (event->type() != QEvent::Paint)
            return false;
        if (const auto *progress = qobject_cast<QProgressBar *>(watched))
            bar.push_back({progress->value(), documentWindows(m_window), standInTitle(m_window)});
        else if (const auto *sub = qobject_cast<QMdiSubWindow *>(watched->parent()))
            standInPaints << sub->windowTitle();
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

// A generated plan of some thousand tasks as project XML, a little over the long-open size.
QString writeLayeredPlan(const QTemporaryDir &dir, const QString &name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(kvt::bench::LayeredPlan(4000).projectXml().toUtf8());
    return path;
}

// The plan of the project XML file as a document reads it by itself, scheduled.
std::shared_ptr<CBaseDocument> readAlone(const QString &xmlPath) {
    auto document = CHeapComObject<CDocument>::Create();
    document->Initialize();
    document->NewFromFile(xmlPath);
    QCoreApplication::sendPostedEvents(dynamic_cast<QObject *>(document->GetScheduleEngine()), QEvent::MetaCall);
    return document;
}

// Records every message box with the titles of the area's windows at the moment it is shown.
class BoxesAtTheArea : public IMessageBoxSink {
public:
    explicit BoxesAtTheArea(CMainWindow &window) : m_window(window) {}
    int exec(const CMessageBoxRequest &request) override {
        texts << request.text;
        QStringList titles;
        for (QMdiSubWindow *sub : m_window.ui().mdiArea->subWindowList())
            titles << sub->windowTitle();
        areaTitles << titles;
        return QMessageBox::Ok;
    }
    QStringList texts;
    QList<QStringList> areaTitles;

private:
    CMainWindow &m_window;
};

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
        OpenPaints paints(session.window());
        session.files->answers = QStringList{path};
        session.action("action_File_Open")->trigger();
        ASSERT_TRUE(session.rebindViews());

        EXPECT_EQ(session.project().GetTaskByNumber(2)->GetName(), QStringLiteral("Build"));
        if (c.bar) {
            // Painted while no document window was there yet, that is before the file was read,
            // and so was the document's name.
            ASSERT_FALSE(paints.bar.empty());
            EXPECT_EQ(paints.bar.front().documentWindows, 0);
            ASSERT_FALSE(paints.standInPaints.isEmpty());
            EXPECT_EQ(paints.standInPaints.front(), QStringLiteral("plan.kvt"));
        } else {
            EXPECT_TRUE(paints.bar.empty());
            EXPECT_TRUE(paints.standInPaints.isEmpty());
        }
        // Afterwards no bar is left in the status bar, and the area holds the document window only.
        EXPECT_TRUE(session.window().statusBar()->findChildren<QProgressBar *>().isEmpty());
        EXPECT_EQ(session.window().ui().mdiArea->subWindowList(),
                  QList<QMdiSubWindow *>{session.window().activeDocumentWindow()});
    }
}

// A generated plan of some thousand tasks, a little over the long-open size as project XML and as
// a saved project (opened beside a new plan, whose window is maximized): opened through File >
// Open, the bar is painted at 0 before the document window, and the area shows the document's name
// while the bar moves between 0 and 100, never going back; then the document window takes its
// place, maximized and active, its sheet and chart showing the plan, scheduled as a document reads
// it from the same file without any window; the bar and the name are gone.
TEST(OpenProgressSession, LargePlanShowsItsNameWhileReadingThenItsViewsWithTheSchedule) {
    const XmlImports imports;
    // Every step painted: how often the bar is painted depends on the machine's speed otherwise.
    const int interval = COpenProgress::setPaintInterval(0);
    const auto restore = qScopeGuard([interval] { COpenProgress::setPaintInterval(interval); });
    QTemporaryDir dir;
    const QString xmlPath = writeLayeredPlan(dir, QStringLiteral("layered.xml"));
    ASSERT_GE(QFileInfo(xmlPath).size(), COpenProgress::kLongOpenBytes);

    // The plan as a document reads it by itself, saved as a project as well.
    const auto reference = readAlone(xmlPath);
    const QStringList expected = PlanSession::planText(*reference->GetProject());
    ASSERT_EQ(expected.size(), 4000);
    const QString kvtPath = dir.filePath(QStringLiteral("layered.kvt"));
    reference->Save(kvtPath);
    ASSERT_GE(QFileInfo(kvtPath).size(), COpenProgress::kLongOpenBytes);

    struct Case {
        QString path;
        bool planBefore;
    };
    for (const Case &c : {Case{xmlPath, false}, Case{kvtPath, true}}) {
        SCOPED_TRACE(c.path.toStdString());
        PlanSession session;
        if (c.planBefore)
            ASSERT_TRUE(session.newPlan());
        const int before = documentWindows(session.window());
        OpenPaints paints(session.window());
        session.files->answers = QStringList{c.path};
        session.action("action_File_Open")->trigger();
        ASSERT_TRUE(session.rebindViews());

        ASSERT_FALSE(paints.bar.empty());
        EXPECT_EQ(paints.bar.front().documentWindows, before);
        EXPECT_EQ(paints.bar.front().value, 0);
        ASSERT_FALSE(paints.standInPaints.isEmpty());
        EXPECT_EQ(paints.standInPaints.front(), QStringLiteral("layered.kvt"));
        std::vector<int> values;
        for (const OpenPaints::BarPaint &paint : paints.bar)
            values.push_back(paint.value);
        EXPECT_TRUE(std::is_sorted(values.cbegin(), values.cend()));
        EXPECT_LE(values.back(), 100);
        // Several steps between the ends, painted while the file was read, the name standing in
        // for the document window that was not there yet.
        std::set<int> between;
        for (const OpenPaints::BarPaint &paint : paints.bar)
            if (paint.value > 0 && paint.value < 100 && paint.documentWindows == before &&
                paint.standIn == QStringLiteral("layered.kvt"))
                between.insert(paint.value);
        EXPECT_GE(between.size(), 5U);

        EXPECT_TRUE(session.window().statusBar()->findChildren<QProgressBar *>().isEmpty());
        EXPECT_EQ(standInTitle(session.window()), QString());
        EXPECT_EQ(documentWindows(session.window()), before + 1);
        CMdiChild *opened = session.window().activeDocumentWindow();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->titleWithoutMark(), QStringLiteral("layered.kvt"));
        EXPECT_TRUE(opened->isMaximized());
        EXPECT_EQ(PlanSession::planText(session.project()), expected);
        // The sheet lists the plan's tasks, and the chart has their bars.
        PlanSession::settle();
        EXPECT_EQ(session.sheetRows(), session.planRows());
        for (int number : {2, 3, 8}) {
            session.showBar(number);
            EXPECT_TRUE(session.chartViewportRect().intersects(session.barRect(number))) << number;
        }
    }
}

// Long files that cannot be opened: a saved plan with two tasks at the top and none
// of them on the project's row or numbered as the project (found while the plan is read), opened beside a maximized new plan, and project XML
// that ends in the middle. The document's name is painted first; when the failure is shown it is
// gone, with no document window made for the file, and afterwards the area is as it was before
// the open, the earlier window active and maximized again.
TEST(OpenProgressSession, LongOpenThatFailsShowsItsMessageWithNoWindowLeft) {
    const XmlImports imports;
    QTemporaryDir dir;
    const QString xmlPath = writeLayeredPlan(dir, QStringLiteral("layered.xml"));
    const QString damagedPath = dir.filePath(QStringLiteral("damaged.kvt"));
    {
        const auto document = readAlone(xmlPath);
        document->Save(damagedPath);
    }
    editDocumentImage(damagedPath, QStringLiteral("UPDATE Tasks SET ID = 9000009, Task_Number = 5 WHERE ID = 1;"
                                                  "UPDATE Tasks SET Parent_ID = 9000009 WHERE Parent_ID = 1;"
                                                  "UPDATE Tasks SET Parent_ID = NULL WHERE ID = 2;"));
    const QString cutPath = dir.filePath(QStringLiteral("cut.xml"));
    {
        QFile whole(xmlPath);
        QFile cut(cutPath);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        const QByteArray text = whole.readAll();
        cut.write(text.left(text.size() - 1000));
    }
    ASSERT_GE(QFileInfo(damagedPath).size(), COpenProgress::kLongOpenBytes);
    ASSERT_GE(QFileInfo(cutPath).size(), COpenProgress::kLongOpenBytes);

    struct Case {
        QString path;
        bool planBefore;
        QString headline;
        QString name;
    };
    for (const Case &c : {Case{damagedPath, true, QStringLiteral("Cannot read file"), QStringLiteral("damaged.kvt")},
                          Case{cutPath, false, QStringLiteral("Unable to import"), QStringLiteral("cut.kvt")}}) {
        SCOPED_TRACE(c.path.toStdString());
        PlanSession session;
        CMdiChild *earlier = nullptr;
        if (c.planBefore) {
            ASSERT_TRUE(session.newPlan());
            earlier = session.window().activeDocumentWindow();
            ASSERT_TRUE(earlier->isMaximized());
        }
        const QList<QMdiSubWindow *> windowsBefore = session.window().ui().mdiArea->subWindowList();
        QStringList titlesBefore;
        for (QMdiSubWindow *sub : windowsBefore)
            titlesBefore << sub->windowTitle();
        const auto boxes = std::make_shared<BoxesAtTheArea>(session.window());
        const std::shared_ptr<IMessageBoxSink> previous = setMessageBoxSink(boxes);
        const auto restoreBoxes = qScopeGuard([previous] { setMessageBoxSink(previous); });
        OpenPaints paints(session.window());

        EXPECT_EQ(session.window().openDocument(c.path, true), nullptr);
        PlanSession::settle();

        ASSERT_FALSE(paints.standInPaints.isEmpty());
        EXPECT_EQ(paints.standInPaints.front(), c.name);
        ASSERT_EQ(boxes->texts.size(), 1) << boxes->texts.join(u'\n').toStdString();
        EXPECT_TRUE(boxes->texts[0].startsWith(c.headline + QLatin1Char(' ') + c.path))
            << boxes->texts[0].toStdString();
        EXPECT_EQ(boxes->areaTitles[0].join(u'|'), titlesBefore.join(u'|'));
        EXPECT_EQ(session.window().ui().mdiArea->subWindowList(), windowsBefore);
        EXPECT_TRUE(session.window().statusBar()->findChildren<QProgressBar *>().isEmpty());
        EXPECT_EQ(session.window().activeDocumentWindow(), earlier);
        if (earlier)
            EXPECT_TRUE(earlier->isMaximized());
    }
}
