/*
 * Lets the user change the header title and alignment of one column at a time, reading and writing
 * both through the header model. Each entry of the column list carries its column type, which the
 * container turns into the section to work on. Choosing an entry loads the fields, and Apply
 * writes back what differs. Restoring the defaults only fills the fields, so it takes an Apply to
 * reach the model. The dialog normally runs by exec(), unless a runner has been set to take its
 * place.
 */
#include "views/sheet/table/ColumnViewsDialog.h"

#include "views/sheet/TablesColumnContainerEx.h"
#include "views/sheet/table/ColumnTextData.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
QString formText(const char *text) { return QCoreApplication::translate("ColumnViewsDialog", text); }

// One hook for the whole program, created on first use and empty until set.
ColumnViewsDialogRunner &runner() {
    static ColumnViewsDialogRunner hook;
    return hook;
}
}  // namespace

// Setting an empty hook brings back the normal exec().
void setColumnViewsDialogRunner(ColumnViewsDialogRunner hook) { runner() = std::move(hook); }

void runColumnViewsDialog(CColumnViewsDialog &dialog) {
    if (runner())
        runner()(dialog);
    else
        dialog.exec();
}

// No selection, index -1, gives vertical centring alone, which indexOfAlignment maps back to -1.
int CColumnViewsDialog::alignmentOfIndex(int index) {
    switch (index) {
    case 0: return int(Qt::AlignLeft | Qt::AlignVCenter);     // 129
    case 1: return int(Qt::AlignHCenter | Qt::AlignVCenter);  // 132
    case 2: return int(Qt::AlignRight | Qt::AlignVCenter);    // 130
    default: return int(Qt::AlignVCenter);                    // 128
    }
}

// Tests single bits, so the vertical part does not matter: 132 contains 4 and gives 1, as does a
// plain 4. Left wins if several are set.
int CColumnViewsDialog::indexOfAlignment(int alignment) {
    if (alignment & Qt::AlignLeft)
        return 0;
    if (alignment & Qt::AlignHCenter)
        return 1;
    if (alignment & Qt::AlignRight)
        return 2;
    return -1;
}

// Needs the form first, since the connections and the filling use its widgets. A column type that
// the active table does not list leaves the dialog without a selection.
CColumnViewsDialog::CColumnViewsDialog(CTablesColumnContainerEx *container, QWidget *parent,
                                       QAbstractItemModel *headerModel, int columnType)
    : CKvtModalDialog(parent), m_container(container), m_headerModel(headerModel) {
    buildForm();
    connect(m_column, &QComboBox::currentIndexChanged, this, &CColumnViewsDialog::onColumnIndexChanged);
    connect(m_buttons, &QDialogButtonBox::clicked, this, &CColumnViewsDialog::onDialogButtonClicked);

    {
        // The first entry added would select itself and load its fields. Signals stay blocked
        // until the list is complete, and the one call after this block then loads the chosen
        // column.
        const QSignalBlocker block(m_column);
        if (m_container && m_container->activeTable()) {
            for (int position : m_container->activeTable()->positions()) {
                const int type = m_container->columnTypeAt(position);
                m_column->addItem(longColumnTitle(m_headerModel, type), type);
            }
        }
        // Sorting moves the entries, so the index of the wanted type is looked up only afterwards.
        m_column->model()->sort(0, Qt::AscendingOrder);
        m_column->setCurrentIndex(m_column->findData(columnType));
    }
    onColumnIndexChanged(m_column->currentIndex());
    adjustSize();
    // The size is fixed once the list is filled, because its titles influence the width.
    setFixedSize(minimumSizeHint());
}

// Creates the widgets with the dialog or the group box as parent, which then delete them. The
// connections that depend on the selection are made by the constructor.
void CColumnViewsDialog::buildForm() {
    setObjectName(QStringLiteral("ColumnViewsDialog"));
    resize(283, 154);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setModal(true);
    setWindowTitle(formText("Column Settings Dialog"));

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    m_group = new QGroupBox(formText("Header"), this);
    m_group->setObjectName(QStringLiteral("gbHdr"));
    auto *grid = new QGridLayout(m_group);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_titleLabel = new QLabel(formText("Title:"), m_group);
    m_titleLabel->setObjectName(QStringLiteral("lbHdrTitle"));
    m_titleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_title = new CKvtSpellCheckingLineEdit(m_group);
    m_title->setObjectName(QStringLiteral("edHdrTitle"));
    m_titleLabel->setBuddy(m_title);
    m_alignmentLabel = new QLabel(formText("Alignment:"), m_group);
    m_alignmentLabel->setObjectName(QStringLiteral("lbHdrAlign"));
    m_alignmentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_alignment = new QComboBox(m_group);
    m_alignment->setObjectName(QStringLiteral("cbHdrAlign"));
    m_alignment->addItems({formText("Left"), formText("Center"), formText("Right")});
    m_alignment->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_alignmentLabel->setBuddy(m_alignment);
    grid->addWidget(m_titleLabel, 0, 0);
    grid->addWidget(m_title, 0, 1);
    grid->addWidget(m_alignmentLabel, 1, 0);
    grid->addWidget(m_alignment, 1, 1);
    layout->addWidget(m_group);

    auto *row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("ltActiveColumn"));
    // The expanding spacer pushes the column list to the right edge.
    row->addItem(new QSpacerItem(80, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *columnLabel = new QLabel(formText("Column:"), this);
    columnLabel->setObjectName(QStringLiteral("lbActiveColumn"));
    m_column = new QComboBox(this);
    m_column->setObjectName(QStringLiteral("cbActiveColumn"));
    m_column->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    columnLabel->setBuddy(m_column);
    row->addWidget(columnLabel);
    row->addWidget(m_column);
    layout->addLayout(row);

    m_buttons = new QDialogButtonBox(Qt::Horizontal, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));
    m_buttons->setStandardButtons(QDialogButtonBox::Close | QDialogButtonBox::Apply |
                                  QDialogButtonBox::RestoreDefaults);
    m_buttons->setStyleSheet(formText("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Close has the reject role and ends the dialog here. Apply and RestoreDefaults have neither
    // the accept nor the reject role, so they leave it open and are handled through clicked.
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    setTabOrder(m_title, m_alignment);
    setTabOrder(m_alignment, m_column);
    setTabOrder(m_column, m_buttons);
}

// Without a column chosen the list opens at once, as all fields are disabled until one is. The
// base call comes first because the popup is placed relative to a visible dialog.
void CColumnViewsDialog::setVisible(bool visible) {
    CKvtModalDialog::setVisible(visible);
    if (visible && m_column->currentIndex() == -1) {
        m_column->showPopup();
        m_column->setFocus();
    }
}

// Goes by the type stored with the entry, since the sorted list has another order than the header.
// Gives -1 without a container or selection.
int CColumnViewsDialog::currentPosition() const {
    if (!m_container || m_column->currentIndex() == -1)
        return -1;
    return m_container->positionOf(m_column->currentData().toInt());
}

// Also called directly by the constructor, where it sets the first state of the form. With -1 the
// fields are emptied and disabled along with both buttons.
void CColumnViewsDialog::onColumnIndexChanged(int index) {
    const bool enabled = index != -1;
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(enabled);
    m_buttons->button(QDialogButtonBox::RestoreDefaults)->setEnabled(enabled);
    for (QWidget *widget : {static_cast<QWidget *>(m_group), static_cast<QWidget *>(m_titleLabel),
                            static_cast<QWidget *>(m_alignmentLabel), static_cast<QWidget *>(m_title),
                            static_cast<QWidget *>(m_alignment)})
        widget->setEnabled(enabled);
    if (!enabled) {
        m_title->clear();
        m_alignment->setCurrentIndex(-1);
        return;
    }
    const int position = currentPosition();
    if (position == -1 || !m_headerModel)
        return;
    m_title->setText(m_headerModel->headerData(position, Qt::Horizontal, Qt::DisplayRole).toString());
    const int selected = indexOfAlignment(m_headerModel->headerData(position, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    if (selected != -1)
        m_alignment->setCurrentIndex(selected);
}

// Close arrives here too and falls through to the default case.
void CColumnViewsDialog::onDialogButtonClicked(QAbstractButton *button) {
    if (!button || m_column->currentIndex() == -1 || !m_headerModel)
        return;
    const int position = currentPosition();
    switch (m_buttons->standardButton(button)) {
    case QDialogButtonBox::Apply: {
        if (position == -1)
            return;
        bool written = false;
        const QString title = m_title->text();
        // Comparing first keeps an unchanged title from being written to the model.
        if (title != m_headerModel->headerData(position, Qt::Horizontal, Qt::DisplayRole).toString())
            written = m_headerModel->setHeaderData(position, Qt::Horizontal, title, Qt::DisplayRole);
        const int alignment = alignmentOfIndex(m_alignment->currentIndex());
        // Compares the whole value, not just the horizontal part: a model value of 4 is displayed
        // as Center, yet differs from 132 and is written.
        if (alignment != m_headerModel->headerData(position, Qt::Horizontal, Qt::TextAlignmentRole).toInt())
            written = m_headerModel->setHeaderData(position, Qt::Horizontal, alignment, Qt::TextAlignmentRole);
        // Lets pending repaints run while the dialog stays open; mouse and key events wait until
        // later.
        if (written)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        break;
    }
    case QDialogButtonBox::RestoreDefaults:
        // The entry's text is the long catalogue title, not the one the user may have set, and
        // index 1 is Center.
        m_title->setText(m_column->currentText());
        m_alignment->setCurrentIndex(1);
        break;
    default:
        break;
    }
}
