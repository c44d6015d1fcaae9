/*
 * Lets the user pick a report from a tree and see its picture, and supplies the base dialog with
 * what depends on the choice. The constructor fills the tree from the catalogue and stores each
 * report's identifier as a string in the item's Qt::UserRole data. The selection slot,
 * currentReportId() and itemOf() convert that string back to a QUuid, so they rely on the same
 * role and format. The print button is wired to the base class's preview(), while the overrides
 * give the current identifier, the parameter, the generated text and the name.
 */
#include "print/reports/ReportsDialog.h"

#include "print/reports/ReportCatalogue.h"
#include "print/reports/ResourceSelectDialog.h"

#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

CReportsDialog::CReportsDialog(QWidget *parent, IDocument *document)
    : CBaseReportsDialog(parent, document),
      m_tree(new QTreeWidget(this)),
      m_info(new QLabel(this)),
      m_picture(new QLabel(this)),
      m_line(new QFrame(this)),
      m_printButton(new QPushButton(this)),
      m_cancelButton(new QPushButton(this)) {
    setObjectName(QStringLiteral("ReportDialog"));
    setWindowTitle(tr("Reports"));
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Icons/Reports.png")));
    resize(690, 372);

    m_tree->setObjectName(QStringLiteral("treeWidget"));
    m_tree->setGeometry(10, 10, 256, 311);
    m_tree->setHeaderLabel(QStringLiteral("1"));
    m_tree->setHeaderHidden(true);
    m_info->setObjectName(QStringLiteral("label_Info"));
    m_info->setGeometry(280, 10, 401, 20);
    m_info->setStyleSheet(
        QStringLiteral("background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, "
                       "stop:0 darkGray, stop:1 lightGray);\nfont: bold;"));
    m_info->setAlignment(Qt::Alignment(0x85));
    m_info->setText(tr("Preview Report: Project Info"));
    m_picture->setObjectName(QStringLiteral("label"));
    m_picture->setGeometry(280, 39, 400, 280);
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setGeometry(10, 322, 671, 16);
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    m_printButton->setObjectName(QStringLiteral("printButton"));
    m_printButton->setGeometry(430, 340, 141, 25);
    // As the default button, it is also pressed by Enter.
    m_printButton->setDefault(true);
    m_printButton->setText(tr("Print Preview"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setGeometry(580, 340, 101, 25);
    m_cancelButton->setText(tr("Close"));
    connect(m_printButton, &QPushButton::clicked, this, &CBaseReportsDialog::preview);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The group items are created without a parent and receive their children first; the tree
    // takes ownership of them, children included, when they are added below.
    QTreeWidgetItem *groups[reports::kReportGroupCount];
    for (int group = 0; group < reports::kReportGroupCount; ++group)
        groups[group] = new QTreeWidgetItem(QStringList{tr(reports::reportGroupNames()[group])});
    for (const reports::ReportEntry &entry : reports::reportCatalogue()) {
        const QString name = CReportIdToName::instance().name(entry.id);
        // An entry without an identifier or a name could not be found again or shown, so it gets
        // no item.
        if (entry.id.isNull() || name.isEmpty()) continue;
        auto *item = new QTreeWidgetItem(groups[entry.group], QStringList{name});
        item->setData(0, Qt::UserRole, entry.id.toString());
    }
    for (QTreeWidgetItem *group : groups) {
        m_tree->addTopLevelItem(group);
        // Expansion is a state of the view, so the group must already be in the tree for this call
        // to take effect.
        group->setExpanded(true);
    }
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CReportsDialog::onCurrentPageChanged);
    if (QTreeWidgetItem *first = itemOf(reports::kProjectInfo)) {
        // With signals blocked, making the item current does not run the slot; the explicit call
        // below then runs it exactly once. The earlier blocking state is restored rather than
        // simply switched off.
        const bool blocked = m_tree->blockSignals(true);
        first->setSelected(true);
        m_tree->setCurrentItem(first);
        m_tree->blockSignals(blocked);
        onCurrentPageChanged(first, nullptr);
    }
}

// Searches just the children of the top-level items, as the tree has two levels. Group items carry
// no identifier and are not compared.
QTreeWidgetItem *CReportsDialog::itemOf(const QUuid &id) const {
    for (int group = 0; group < m_tree->topLevelItemCount(); ++group) {
        QTreeWidgetItem *top = m_tree->topLevelItem(group);
        for (int child = 0; child < top->childCount(); ++child)
            if (QUuid(top->child(child)->data(0, Qt::UserRole).toString()) == id)
                return top->child(child);
    }
    return nullptr;
}

void CReportsDialog::onCurrentPageChanged(QTreeWidgetItem *current, QTreeWidgetItem *) {
    m_printButton->setEnabled(current != nullptr);
    if (!current) {
        m_picture->setPixmap(QPixmap());
        return;
    }
    // A group item can be current too: its title is shown, but its missing identifier converts to
    // the null QUuid, for which image() returns the empty pixmap.
    m_info->setText(tr("Report: %1").arg(current->text(0)));
    m_picture->setPixmap(
        CReportsImages::instance().image(QUuid(current->data(0, Qt::UserRole).toString())));
}

// Null when nothing is current and also when a group item is current.
QUuid CReportsDialog::currentReportId() const {
    const QTreeWidgetItem *item = m_tree->currentItem();
    return item ? QUuid(item->data(0, Qt::UserRole).toString()) : QUuid();
}

// An invalid variant is returned both for reports that take no parameter and when the resource
// dialog is cancelled, so only the identifier tells the two cases apart. On acceptance the variant
// holds the resource identifier as an int.
QVariant CReportsDialog::reportParameter(const QUuid &id, CReportsModel *, IDocument *document) {
    if (id != reports::kToDoList) return {};
    CResourseSelectDialog dialog(this, document);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedResourceId();
}

void CReportsDialog::generateReport(const QUuid &id, CReportsModel *model, IDocument *document,
                                    const QVariant &parameter, QTextDocument *text) {
    // The namespace qualifier is required: without it the name would resolve to this member
    // function, which would call itself.
    reports::generateReport(id, model, document, parameter, text);
}

QString CReportsDialog::reportName(const QUuid &id) const {
    return CReportIdToName::instance().name(id);
}

// Blocks until the dialog closes. The dialog's own result is dropped, so closing it without a
// preview also returns true.
bool runReportsDialog(QWidget *parent, IDocument *document) {
    CReportsDialog dialog(parent, document);
    dialog.exec();
    return true;
}
