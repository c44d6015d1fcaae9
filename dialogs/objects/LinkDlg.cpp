#include "dialogs/objects/LinkDlg.h"

#include "commands/UndoStackMacroGuard.h"
#include "dialogs/objects/QuickEditFields.h"
#include "engine/IDocument.h"
#include "fields/TaskDependencyParser.h"
#include "model/IProject.h"
#include "model/ITask.h"
#include "model/TaskErrors.h"
#include "ui/ExceptionReport.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

QString linkDlgTr(const char *text) { return QCoreApplication::translate("linkDialog", text); }

// Refuses a list the parser would refuse, before anything changes: its form and every number.
void checkTaskList(IProject *project, const QString &text, const char *invalid, const char *missing) {
    for (const int number : CTaskDependencyParser::readNumbers(text, invalid))
        throwLogicErrorIf(!project || !project->GetTaskByNumber(number),
                          QCoreApplication::translate("CTaskDependencyParser", missing));
}

}  // namespace

CLinkDlg::CLinkDlg(IDocument *document, ITask *task, QWidget *parent)
    : CKvtModalDialog(parent), m_document(document), m_task(task),
      m_parser(std::make_unique<CTaskDependencyParser>(document ? document->GetProject() : nullptr, task)) {
    setObjectName(QStringLiteral("linkDialog"));
    setWindowTitle(linkDlgTr("Link Dialog"));
    resize(230, 100);
    auto *grid = new QGridLayout(this);
    m_predecessors = new QLineEdit(this);
    m_predecessors->setObjectName(QStringLiteral("lineEditPred"));
    m_successors = new QLineEdit(this);
    m_successors->setObjectName(QStringLiteral("lineEditSuccessor"));
    // The dialog keeps its minimum size: room for a few numbers.
    m_predecessors->setMinimumWidth(140);
    m_successors->setMinimumWidth(140);
    auto *predecessorsCaption = new QLabel(linkDlgTr("Predecessors:"), this);
    predecessorsCaption->setObjectName(QStringLiteral("label"));
    predecessorsCaption->setBuddy(m_predecessors);
    auto *successorsCaption = new QLabel(linkDlgTr("Successors:"), this);
    successorsCaption->setObjectName(QStringLiteral("label_2"));
    successorsCaption->setBuddy(m_successors);
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    QDialogButtonBox *buttons = quickedit::okCancelBox(this, "linkDialog");
    grid->addWidget(predecessorsCaption, 0, 0);
    grid->addWidget(m_predecessors, 0, 1);
    grid->addWidget(successorsCaption, 1, 0);
    grid->addWidget(m_successors, 1, 1);
    grid->addWidget(line, 2, 0, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 2);
    setTabOrder(m_predecessors, m_successors);
    setTabOrder(m_successors, buttons);

    m_predecessorsText = m_parser->predecessorsText;
    m_successorsText = m_parser->successorsText;
    m_predecessors->setText(m_predecessorsText);
    m_successors->setText(m_successorsText);
    adjustSize();
    setFixedSize(minimumSizeHint());
}

CLinkDlg::~CLinkDlg() = default;

void CLinkDlg::accept() {
    if (runReportingExceptions([this] { apply(); }))
        QDialog::accept();
}

void CLinkDlg::apply() {
    const bool predecessorsChanged = m_predecessors->text() != m_predecessorsText;
    const bool successorsChanged = m_successors->text() != m_successorsText;
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    if (predecessorsChanged)
        checkTaskList(project, m_predecessors->text(), QT_TRANSLATE_NOOP("CTaskDependencyParser", "You have entered invalid predecessors data"),
                      QT_TRANSLATE_NOOP("CTaskDependencyParser", "You are linking to predecessor that doesn't exist"));
    if (successorsChanged)
        checkTaskList(project, m_successors->text(), QT_TRANSLATE_NOOP("CTaskDependencyParser", "You have entered invalid successors data"),
                      QT_TRANSLATE_NOOP("CTaskDependencyParser", "You are linking to successor that doesn't exist"));
    if (!predecessorsChanged && !successorsChanged)
        return;
    // One step: a refused add rolls the removed links back with it.
    CUndoStackMacroGuard macro(m_document ? m_document->GetUndoStack() : nullptr, linkDlgTr("Edit Task Links"));
    if (predecessorsChanged)
        m_parser->setPredecessors(m_predecessors->text());
    if (successorsChanged)
        m_parser->setSuccessors(m_successors->text());
}
