#include "DocumentWindowFixture.h"

#include "engine/IDocument.h"
#include "storage/IConfig.h"
#include "ui/ViewIds.h"
#include "views/framework/ShowHideOutlineSymbolsUndoCmd.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QUndoStack>

namespace kvt::test {

CTestHost::CTestHost()
    : area(new QMdiArea(this)), undoGroup(new QUndoGroup(this)), watcher(new CKvtProjectFileWatcher(this)),
      split(new QAction(this)) {
    split->setCheckable(true);
    setCentralWidget(area);
    resize(900, 700);
}

void DocumentWindowTest::SetUpTestSuite() {
    // Auto-save copies land in the home folder: a private one for the run.
    static TempDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    static CXmlDocumentServices services;
    setDocumentServices(&services);
    // The task sheet and the resource sheet stand in for built views; the Gantt chart and the
    // forms are not built in, as in the program today.
    CViewClassFactory &registry = CViewClassFactory::registry();
    for (const QUuid &id : {ViewId::TaskSheetView, ViewId::ResourceSheetView, ViewId::CalendarView}) {
        registry.registerView(id, CViewClassFactory::viewCreator<CStubView>(
                                      [id](CStubView &view, CViewClassFactory &) { view.id = id; }));
    }
}

void DocumentWindowTest::SetUp() {
    boxes = std::make_shared<CRecordingMessageSink>();
    dialogs = std::make_shared<CRecordingFileDialogSink>();
    setMessageBoxSink(boxes);
    setFileDialogSink(dialogs);
    host = std::make_unique<CTestHost>();
    host->show();
}

void DocumentWindowTest::TearDown() {
    // Windows still open go without questions.
    for (QMdiSubWindow *window : host->area->subWindowList()) {
        window->setWindowModified(false);
        window->close();
    }
    host.reset();
    setMessageBoxSink(nullptr);
    setFileDialogSink(nullptr);
}

void DocumentWindowTest::editProject(CMdiChild *window) {
    IDocument *document = window->document();
    document->GetUndoStack()->push(new CShowHideOutlineSymbolsUndoCmd(true, document->GetConfig()));
}

QString DocumentWindowTest::planFile() {
    // A small plan in project XML: a summary task with two linked subtasks, a milestone, and a
    // resource assigned to the first subtask.
    static const char xml[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Project xmlns=\"http://schemas.microsoft.com/project\"><Name>Plan</Name>"
        "<StartDate>2031-01-06T08:00:00</StartDate>"
        "<Tasks>"
        "<Task><UID>1</UID><ID>1</ID><Name>Build the shed</Name><OutlineNumber>1</OutlineNumber>"
        "<OutlineLevel>1</OutlineLevel><Summary>1</Summary></Task>"
        "<Task><UID>2</UID><ID>2</ID><Name>Lay the floor</Name><OutlineNumber>1.1</OutlineNumber>"
        "<OutlineLevel>2</OutlineLevel><Start>2031-01-06T08:00:00</Start><Finish>2031-01-07T17:00:00</Finish>"
        "<Duration>PT16H0M0S</Duration></Task>"
        "<Task><UID>3</UID><ID>3</ID><Name>Raise the walls</Name><OutlineNumber>1.2</OutlineNumber>"
        "<OutlineLevel>2</OutlineLevel><Start>2031-01-08T08:00:00</Start><Finish>2031-01-10T17:00:00</Finish>"
        "<Duration>PT24H0M0S</Duration>"
        "<PredecessorLink><PredecessorUID>2</PredecessorUID><Type>1</Type></PredecessorLink></Task>"
        "<Task><UID>4</UID><ID>4</ID><Name>Shed done</Name><OutlineNumber>2</OutlineNumber>"
        "<OutlineLevel>1</OutlineLevel><Milestone>1</Milestone><Duration>PT0H0M0S</Duration>"
        "<PredecessorLink><PredecessorUID>3</PredecessorUID><Type>1</Type></PredecessorLink></Task>"
        "</Tasks>"
        "<Resources><Resource><UID>1</UID><ID>1</ID><Name>Carpenter</Name><Type>1</Type></Resource></Resources>"
        "<Assignments><Assignment><UID>1</UID><TaskUID>2</TaskUID><ResourceUID>1</ResourceUID>"
        "<Units>1</Units></Assignment></Assignments>"
        "</Project>";
    const QString path = dir.file(QStringLiteral("shed-plan.xml"));
    if (!QFile::exists(path) && !writeFile(path, QByteArray(xml)))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

}  // namespace kvt::test
