#include "app/mainwindow/standin/MdiChildStandIn.h"

#include "app/base/ExceptionReport.h"
#include "app/base/FileDialogs.h"
#include "app/base/ViewIds.h"
#include "engine/Document.h"
#include "storage/ComObject.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QUndoGroup>
#include <QUndoStack>

CMdiChild::CMdiChild(IDocumentWindowHost *host) : m_host(host), m_viewId(ViewId::GanttSheetViewGroup) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    setWidget(m_label);
    m_windowAction = new QAction(this);
    m_windowAction->setCheckable(true);
}

CMdiChild::~CMdiChild() {
    if (m_registered && m_host)
        m_host->unregisterDocumentWindow(this);
}

IDocument *CMdiChild::document() const {
    return m_document.get();
}

CMdiChild *CMdiChild::newDocument(QMdiArea *area, IDocumentWindowHost *host, QUndoGroup *undoGroup) {
    return create(area, host, undoGroup, QString());
}

CMdiChild *CMdiChild::openFile(QMdiArea *area, IDocumentWindowHost *host, const QString &path,
                               QUndoGroup *undoGroup) {
    return create(area, host, undoGroup, path);
}

CMdiChild *CMdiChild::create(QMdiArea *area, IDocumentWindowHost *host, QUndoGroup *undoGroup, const QString &path) {
    auto *child = new CMdiChild(host);
    const bool made = runReportingExceptions([&] {
        auto document = CHeapComObject<CDocument>::Create();
        document->Initialize();
        if (path.isEmpty() || QFileInfo(path).suffix() == QLatin1String("kvt"))
            document->Open(path);  // an empty path makes a new document
        else
            document->NewFromFile(path);
        child->m_document = document;
    });
    if (!made) {
        delete child;
        return nullptr;
    }
    if (undoGroup)
        undoGroup->addStack(child->m_document->GetUndoStack());
    child->setTitle(path.isEmpty() ? QStringLiteral("Project1") : QFileInfo(path).fileName());
    area->addSubWindow(child);
    child->show();
    child->m_registered = true;
    host->registerDocumentWindow(child);
    host->setViewButtonsEnabled(true);
    host->checkViewButton(child->m_viewId);
    return child;
}

void CMdiChild::setTitle(const QString &title) {
    setWindowTitle(title + QStringLiteral("[*]"));
    m_windowAction->setText(title);
    m_label->setText(title);
}

void CMdiChild::showView(const QUuid &id, bool) {
    m_viewId = id;
}

bool CMdiChild::save() {
    if (!m_document || m_document->GetFilePath().isEmpty())
        return saveAs();
    return saveTo(m_document->GetFilePath());
}

bool CMdiChild::saveAs() {
    const QString path = getSaveFileNameInLastDir(this, QString(), QString(), QStringLiteral("Quorvel Project Plans (*.kvt)"));
    return !path.isEmpty() && saveTo(path);
}

bool CMdiChild::saveTo(const QString &path) {
    if (path.isEmpty() || !m_document)
        return false;
    return runReportingExceptions([&] {
        m_document->Save(path);
        setTitle(QFileInfo(path).fileName());
        setWindowModified(false);
    });
}

void CMdiChild::closeEvent(QCloseEvent *event) {
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && m_registered && m_host) {
        m_registered = false;
        m_host->unregisterDocumentWindow(this);
    }
}
