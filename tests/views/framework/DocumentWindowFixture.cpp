#include "DocumentWindowFixture.h"

#include "app/base/ViewIds.h"
#include "views/framework/ShowHideOutlineSymbolsUndoCmd.h"
#include "engine/IDocument.h"
#include "storage/IConfig.h"

#include <QApplication>
#include <QDir>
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

QString DocumentWindowTest::mspdiFile() {
    return testDataDir() + QStringLiteral("/mspdi/assignment-assignments/assignment-assignments-project2019-mspdi.xml");
}

}  // namespace kvt::test
