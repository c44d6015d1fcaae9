// The report of a large import as the user meets it: File > Open of a project XML plan of 10,000
// tasks that all start on the plan's first day, so that the schedule moves most of them. The
// report's box fits the screen with its details shown (CTest runs this suite on a screen of 1440
// x 900 as well as on the platform's own), sums the moved tasks up in a line a kind of move, and
// names them one by one under Details in the order of their IDs, with the document's dates.

#include "tests/app/PlanSession.h"
#include "tests/app/ProgramDocumentServices.h"

#include "bench/support/LayeredPlan.h"
#include "model/IProject.h"
#include "tests/app/VantorModule.h"
#include "ui/MessageBox.h"

#include <QAction>
#include <QGuiApplication>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kvt::test;

namespace {

// Runs each box as the program does, in its own event loop; once shown, the box is measured,
// its details are shown as the user's click shows them, it is measured again and answered with OK.
class MeasuredBoxes : public IMessageBoxSink {
public:
    MeasuredBoxes() : m_previous(setMessageBoxSink(std::shared_ptr<IMessageBoxSink>(this, [](IMessageBoxSink *) {}))) {}
    ~MeasuredBoxes() override { setMessageBoxSink(m_previous); }
    MeasuredBoxes(const MeasuredBoxes &) = delete;
    MeasuredBoxes &operator=(const MeasuredBoxes &) = delete;

    int exec(const CMessageBoxRequest &request) override {
        requests << request;
        const std::unique_ptr<QMessageBox> box = createMessageBox(request);
        QTimer::singleShot(0, box.get(), [this, &box] {
            shown << box->frameGeometry();
            if (inspect)
                inspect(*box);
            for (QPushButton *button : box->findChildren<QPushButton *>())
                if (button->text().contains(QStringLiteral("Details")))
                    button->click();
            QCoreApplication::processEvents();
            shown << box->frameGeometry();
            if (QPushButton *ok = qobject_cast<QPushButton *>(box->button(QMessageBox::Ok)))
                ok->click();
        });
        return box->exec();
    }

    QList<CMessageBoxRequest> requests;
    QList<QRect> shown;  // each box as it came up, then with its details shown
    std::function<void(QMessageBox &)> inspect;  // called with each box once it is up

private:
    std::shared_ptr<IMessageBoxSink> m_previous;
};

}  // namespace

TEST(ImportReportSession, ReportOfALargeMovedPlanFitsTheScreenAndSumsTheMovesUp) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("layered.xml"));
    ASSERT_TRUE(writeFile(path, kvt::bench::LayeredPlan(10000).projectXml().toUtf8()));
    ProgramDocumentServices imports;
    PlanSession session;
    MeasuredBoxes boxes;
    session.files->answers = QStringList{path};
    session.action("action_File_Open")->trigger();
    PlanSession::settle();
    ASSERT_TRUE(session.rebindViews());
    EXPECT_EQ(session.project().GetTasksList().size(), 10001);

    ASSERT_EQ(boxes.requests.size(), 1);
    ASSERT_EQ(boxes.shown.size(), 2);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QRect &box : boxes.shown)
        EXPECT_TRUE(screen.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height()
                                          << " on " << screen.width() << "x" << screen.height();

    // A few lines: the moves summed up, one line a kind.
    const CMessageBoxRequest &report = boxes.requests.first();
    const QStringList lines = report.text.split(u'\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.first(), QStringLiteral("Some values of the file were changed or left out:"));
    EXPECT_LE(lines.size(), 4) << report.text.toStdString();
    static const QRegularExpression summed(QStringLiteral("^The schedule moved the (Start|Finish|Start and the Finish) "
                                                          "of [1-9][0-9]?(,[0-9]{3})* tasks?$"));
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(summed.match(lines[i]).hasMatch()) << lines[i].toStdString();

    // Under Details each moved task, in the order of the IDs, with the dates as the sheet shows them.
    static const QRegularExpression moved(QStringLiteral(
        "^Task \"Task (\\d+)\" \\(UID \\d+\\): the schedule moved its (Start|Finish) \\d\\d\\.\\d\\d\\.\\d{4} \\d+:\\d\\d:\\d\\d "
        "to \\d\\d\\.\\d\\d\\.\\d{4} \\d+:\\d\\d:\\d\\d"));
    const QStringList details = report.detailedText.split(u'\n');
    ASSERT_GT(details.size(), 1000);
    int previous = 0;
    for (const QString &line : details) {
        const QRegularExpressionMatch match = moved.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int id = match.captured(1).toInt();
        ASSERT_GT(id, previous) << line.toStdString();
        previous = id;
    }
}

// The report of a file of other programs as the user reads it: every line of the list can be
// scrolled into view whole (a row as wide as the first one cut the longer ones at the box's
// edge), lines about resources stand in the order of their numbers, a value that could not be
// read names its owner, and dates are shown as the document shows them.
TEST(ImportReportSession, EveryLineOfAReportCanBeReadWhole) {
    const QString path = testDataDir() + QStringLiteral("/mspdi/mspditimephased.xml");
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << testDataSkipReason(path);
    ProgramDocumentServices imports;
    PlanSession session;
    MeasuredBoxes boxes;
    QStringList cut;  // lines that cannot be scrolled into view whole
    qsizetype listed = 0;
    bool listInside = false;
    boxes.inspect = [&](QMessageBox &box) {
        auto *list = box.findChild<QListView *>(QStringLiteral("messageLines"));
        if (!list)
            return;
        // The list and its scroll bars lie whole inside the box: the box does not grow past a
        // width of its own choosing, and what lies beyond it is cut.
        listInside = box.rect().contains(QRect(list->mapTo(&box, QPoint(0, 0)), list->size()));
        const QFontMetrics metrics(list->font());
        const int reach = list->horizontalScrollBar()->maximum() + list->viewport()->width();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            const QString line = index.data().toString();
            const int needed = metrics.horizontalAdvance(line);
            if (list->visualRect(index).width() < needed || reach < needed)
                cut << line;
            ++listed;
        }
    };
    session.files->answers = QStringList{path};
    session.action("action_File_Open")->trigger();
    PlanSession::settle();
    ASSERT_TRUE(session.rebindViews());
    ASSERT_EQ(boxes.requests.size(), 1);
    EXPECT_GT(listed, 10);
    EXPECT_EQ(cut, QStringList());
    EXPECT_TRUE(listInside);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QRect &box : boxes.shown)
        EXPECT_TRUE(screen.contains(box)) << box.width() << "x" << box.height();

    const QStringList lines = boxes.requests.first().text.split(u'\n');
    const auto at = [&](const QString &start) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return i;
        ADD_FAILURE() << "no line starts with " << start.toStdString();
        return qsizetype(-1);
    };
    EXPECT_LT(at(QStringLiteral("Assignment of \"Resource 2\" ")), at(QStringLiteral("Assignment of \"Resource 10\" ")));
    at(QStringLiteral("Assignment of \"Resource 3\" to task \"Task 3\", TimephasedData UID 6: Malformed value "
                      "\"2008-12-04T17:-0:00\" of \"Start\" skipped"));
    static const QRegularExpression isoDate(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT"));
    for (const QString &line : lines)
        if (!line.contains(QLatin1String("Malformed value")))
            EXPECT_FALSE(isoDate.match(line).hasMatch()) << line.toStdString();
}

// A binary file's own project row is named under the report's Details, as for project XML.
TEST(ImportReportSession, ABinaryFilesProjectRowIsNamedUnderDetails) {
    const QString path = testDataDir() + QStringLiteral("/mpp-more/misc/mpp12nulltasks.mpp");
    if (!QFileInfo::exists(path))
        GTEST_SKIP() << testDataSkipReason(path);
    VantorModule vantor;
    ProgramDocumentServices imports;
    {
        PlanSession session;
        VantorModule::load();
        MeasuredBoxes boxes;
        session.files->answers = QStringList{path};
        session.action("action_File_Open")->trigger();
        PlanSession::settle();
        ASSERT_TRUE(session.rebindViews());
        QStringList details;
        for (const CMessageBoxRequest &request : boxes.requests)
            details << request.detailedText;
        EXPECT_TRUE(details.join(u'\n').contains(QStringLiteral(
            "(UID 0): the file's project summary row, which the plan holds as its own project summary task")))
            << details.join(u'\n').toStdString();
    }
}
