#include "dialogs/objects/FindReplaceDialog.h"

#include "commands/UndoStackMacroGuard.h"
#include "dialogs/objects/FindCondition.h"
#include "dialogs/objects/FindReplaceSearch.h"
#include "engine/IDocument.h"
#include "ui/ExceptionReport.h"
#include "ui/FindReplaceSettings.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursorGuard.h"
#include "views/sheet/models/BaseProxyModel.h"
#include "views/sheet/models/BaseTableModel.h"
#include "views/sheet/table/BaseTableView.h"
#include "widgets/SpellCheckingTextControl.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTableView>
#include <QUndoStack>

namespace {

QString formText(const char *text) { return QCoreApplication::translate("findReplaceDialog", text); }

QLabel *formLabel(const char *name, const char *text, QWidget *buddy, QWidget *parent) {
    auto *label = new QLabel(formText(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

template <class Widget>
Widget *named(const char *name, QWidget *parent) {
    auto *widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton *formButton(const char *name, const char *text, QWidget *parent) {
    auto *button = named<QPushButton>(name, parent);
    button->setText(formText(text));
    return button;
}

void fillDirections(QComboBox *combo) { combo->addItems({formText("Up"), formText("Down")}); }

void fillConditions(QComboBox *combo) {
    for (const char *text : CFindMatcher::conditionTexts)
        combo->addItem(QCoreApplication::translate("CFindReplaceDialog", text));
}

// Each combo's index change sets the other's.
void keepInStep(QComboBox *a, QComboBox *b) {
    QObject::connect(a, &QComboBox::currentIndexChanged, b, &QComboBox::setCurrentIndex);
    QObject::connect(b, &QComboBox::currentIndexChanged, a, &QComboBox::setCurrentIndex);
}

int conditionOfIndex(int index) { return index >= 1 && index <= 9 ? index : 0; }

}  // namespace

CFindReplaceDialog::CFindReplaceDialog(QWidget *parent) : CKvtModalDialog(parent) {
    buildForm();
    setAttribute(Qt::WA_DeleteOnClose);
    connect(btn_mark_all_f, &QPushButton::clicked, this, &CFindReplaceDialog::onMarkAll);
    connect(btn_next_f, &QPushButton::clicked, this, &CFindReplaceDialog::onNextEntryF);
    connect(btn_next_r, &QPushButton::clicked, this, &CFindReplaceDialog::onNextEntryR);
    connect(btn_prev_f, &QPushButton::clicked, this, &CFindReplaceDialog::onPrevEntryF);
    connect(btn_prev_r, &QPushButton::clicked, this, &CFindReplaceDialog::onPrevEntryR);
    connect(btn_replace_all_r, &QPushButton::clicked, this, &CFindReplaceDialog::onReplaceAll);
    connect(btn_replace_r, &QPushButton::clicked, this, &CFindReplaceDialog::onReplaceCurrent);
    findReplaceTabWidget->setCurrentWidget(findTab);
    adjustSize();
    setFixedSize(minimumSizeHint().expandedTo(QSize(465, 226)));
}

CFindReplaceDialog::~CFindReplaceDialog() = default;

void CFindReplaceDialog::buildForm() {
    setObjectName(QStringLiteral("findReplaceDialog"));
    setWindowTitle(formText("Find and Replace"));
    setWindowIcon(QIcon(QStringLiteral(":/GUI/Icons/Find.png")));
    resize(465, 226);
    auto *top = new QGridLayout(this);
    top->setObjectName(QStringLiteral("gridLayout_4"));
    findReplaceTabWidget = named<QTabWidget>("findReplaceTabWidget", this);
    buttonBox = named<QDialogButtonBox>("buttonBox", this);
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Close);
    buttonBox->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    top->addWidget(findReplaceTabWidget, 0, 0);
    top->addWidget(buttonBox, 1, 0);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CFindReplaceDialog::reject);

    // The Find tab.
    findTab = named<QWidget>("findTab", findReplaceTabWidget);
    auto *findOuter = new QGridLayout(findTab);
    findOuter->setObjectName(QStringLiteral("gridLayout_2"));
    auto *findGrid = new QGridLayout();
    findGrid->setObjectName(QStringLiteral("lt_findTabGrid"));
    findOuter->addLayout(findGrid, 0, 0);
    ed_pattern_f = named<CKvtSpellCheckingLineEdit>("ed_pattern_f", findTab);
    cb_where_f = named<QComboBox>("cb_where_f", findTab);
    cb_direct_f = named<QComboBox>("cb_direct_f", findTab);
    cb_operator_f = named<QComboBox>("cb_operator_f", findTab);
    QLabel *patternLabel = formLabel("lb_pattern_f", "Find:", ed_pattern_f, findTab);
    patternLabel->setMinimumWidth(57);
    findGrid->addWidget(patternLabel, 0, 0);
    findGrid->addWidget(ed_pattern_f, 0, 1, 1, 4);
    findGrid->addWidget(formLabel("lb_where_f", "Where:", cb_where_f, findTab), 1, 0);
    findGrid->addWidget(cb_where_f, 1, 1, 1, 2);
    findGrid->addWidget(formLabel("lb_direct_f", "Direction:", cb_direct_f, findTab), 1, 3);
    findGrid->addWidget(cb_direct_f, 1, 4);
    findGrid->addWidget(formLabel("lb_operator_f", "Conditions:", cb_operator_f, findTab), 4, 0);
    findGrid->addWidget(cb_operator_f, 4, 1, 1, 2);
    findGrid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0, 1, 5);
    btn_mark_all_f = formButton("btn_mark_all_f", "Mark All", findTab);
    btn_prev_f = formButton("btn_prev_f", "Previous", findTab);
    btn_next_f = formButton("btn_next_f", "Next", findTab);
    btn_next_f->setDefault(true);
    findGrid->addWidget(btn_mark_all_f, 7, 0);
    findGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 7, 1, 1, 2);
    findGrid->addWidget(btn_prev_f, 7, 3);
    findGrid->addWidget(btn_next_f, 7, 4);
    findReplaceTabWidget->addTab(findTab, formText("Find"));

    // The Replace tab.
    replaceTab = named<QWidget>("replaceTab", findReplaceTabWidget);
    auto *replaceGrid = new QGridLayout(replaceTab);
    replaceGrid->setObjectName(QStringLiteral("lt_replaceTabGrid"));
    ed_pattern_r = named<CKvtSpellCheckingLineEdit>("ed_pattern_r", replaceTab);
    ed_stub_r = named<CKvtSpellCheckingLineEdit>("ed_stub_r", replaceTab);
    cb_where_r = named<QComboBox>("cb_where_r", replaceTab);
    cb_direct_r = named<QComboBox>("cb_direct_r", replaceTab);
    cb_operator_r = named<QComboBox>("cb_operator_r", replaceTab);
    replaceGrid->addWidget(formLabel("lb_pattern_r", "Find What:", ed_pattern_r, replaceTab), 0, 0);
    replaceGrid->addWidget(ed_pattern_r, 0, 1, 1, 4);
    replaceGrid->addWidget(formLabel("lb_stub_r", "Replace With:", ed_stub_r, replaceTab), 1, 0);
    replaceGrid->addWidget(ed_stub_r, 1, 1, 1, 4);
    replaceGrid->addWidget(formLabel("lb_where_r", "Where:", cb_where_r, replaceTab), 2, 0);
    replaceGrid->addWidget(cb_where_r, 2, 1, 1, 2);
    replaceGrid->addWidget(formLabel("lb_direct_r", "Direction:", cb_direct_r, replaceTab), 2, 3);
    replaceGrid->addWidget(cb_direct_r, 2, 4);
    replaceGrid->addWidget(formLabel("lb_operator_r", "Conditions:", cb_operator_r, replaceTab), 3, 0);
    replaceGrid->addWidget(cb_operator_r, 3, 1, 1, 2);
    btn_replace_r = formButton("btn_replace_r", "Replace", replaceTab);
    btn_replace_all_r = formButton("btn_replace_all_r", "Replace All", replaceTab);
    btn_prev_r = formButton("btn_prev_r", "Previous", replaceTab);
    btn_next_r = formButton("btn_next_r", "Next", replaceTab);
    btn_next_r->setDefault(true);
    replaceGrid->addWidget(btn_replace_r, 4, 0);
    replaceGrid->addWidget(btn_replace_all_r, 4, 1);
    replaceGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, 2);
    replaceGrid->addWidget(btn_prev_r, 4, 3);
    replaceGrid->addWidget(btn_next_r, 4, 4);
    findReplaceTabWidget->addTab(replaceTab, formText("Replace"));

    fillDirections(cb_direct_f);
    fillDirections(cb_direct_r);
    fillConditions(cb_operator_f);
    fillConditions(cb_operator_r);
    keepInStep(cb_direct_f, cb_direct_r);
    keepInStep(cb_operator_f, cb_operator_r);
    keepInStep(cb_where_f, cb_where_r);
    connect(ed_pattern_f, &QLineEdit::textChanged, ed_pattern_r, &QLineEdit::setText);
    connect(ed_pattern_r, &QLineEdit::textChanged, ed_pattern_f, &QLineEdit::setText);

    setTabOrder(ed_pattern_f, btn_next_f);
    setTabOrder(btn_next_f, btn_prev_f);
    setTabOrder(btn_prev_f, ed_pattern_r);
    setTabOrder(ed_pattern_r, ed_stub_r);
    setTabOrder(ed_stub_r, cb_where_r);
    setTabOrder(cb_where_r, btn_next_r);
    setTabOrder(btn_next_r, btn_prev_r);
    setTabOrder(btn_prev_r, btn_replace_r);
    setTabOrder(btn_replace_r, btn_replace_all_r);
    setTabOrder(btn_replace_all_r, buttonBox);
    findReplaceTabWidget->setCurrentWidget(replaceTab);
}

QTableView *CFindReplaceDialog::boundView() const { return m_view; }

void CFindReplaceDialog::setView(QTableView *view, CFindReplaceSettings *settings) {
    if (!view || !view->model() || !view->selectionModel())
        return;
    cb_where_f->clear();
    cb_where_r->clear();
    QAbstractItemModel *model = view->model();
    auto *sheet = qobject_cast<CBaseTableView *>(view);
    bool indicatorsSkipped = !sheet;
    int listed = 0;
    for (int column = 0, columns = model->columnCount(); column < columns; ++column) {
        if (view->isColumnHidden(column))
            continue;
        if (!indicatorsSkipped && sheet->isIndicatorsColumn(column)) {
            indicatorsSkipped = true;
            continue;
        }
        indicatorsSkipped = true;  // only the first shown column may be the indicators
        const QString title = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        cb_where_f->addItem(title, column);
        cb_where_r->addItem(title, column);
        ++listed;
    }
    if (listed > 0) {
        const QString anyWhere = QCoreApplication::translate("CFindReplaceDialog", "AnyWhere");
        cb_where_f->insertItem(0, anyWhere, -1);
        cb_where_r->insertItem(0, anyWhere, -1);
        applySettings(settings ? *settings : CFindReplaceSettings());
    }
    m_view = view;
    m_settings = settings;
    m_search = std::make_unique<CFindReplaceSearch>(view, this);
}

void CFindReplaceDialog::applySettings(const CFindReplaceSettings &settings) {
    int where = 0;
    if (settings.whereColumn != -1) {
        const int at = cb_where_f->findData(settings.whereColumn);
        where = at > 0 ? at : 0;
    }
    cb_where_f->setCurrentIndex(where);
    cb_direct_f->setCurrentIndex(settings.searchUp ? 0 : 1);
    ed_pattern_f->setText(settings.findText);
    ed_stub_r->setText(settings.replaceText);
    cb_operator_f->setCurrentIndex(conditionOfIndex(settings.condition));
    findReplaceTabWidget->setCurrentWidget(settings.findTabActive ? findTab : replaceTab);
    (settings.findTabActive ? ed_pattern_f : ed_pattern_r)->setFocus();
}

void CFindReplaceDialog::findFromTab(bool findTab, bool forward, bool all) {
    QComboBox *where = findTab ? cb_where_f : cb_where_r;
    QComboBox *condition = findTab ? cb_operator_f : cb_operator_r;
    QComboBox *direction = findTab ? cb_direct_f : cb_direct_r;
    if (!m_search || where->currentIndex() < 0 || condition->currentIndex() < 0)
        return;
    const bool up = direction->currentIndex() == 0;
    const QString text = (findTab ? ed_pattern_f : ed_pattern_r)->text();
    const int column = where->currentData().toInt();
    const int code = conditionOfIndex(condition->currentIndex());
    runReportingExceptions([&] {
        if (!all && selectMatchAtCursor(column, code, text))
            return;
        const QModelIndexList found = m_search->findEntries(column, forward ? up : !up, code, text, -1, all, true);
        if (!all && !found.isEmpty())
            m_reached = m_view->currentIndex();
    });
}

bool CFindReplaceDialog::selectMatchAtCursor(int column, int condition, const QString &text) {
    const QModelIndex current = m_view ? m_view->currentIndex() : QModelIndex();
    if (!current.isValid() || text.isEmpty() || m_view->isRowHidden(current.row()) ||
        (m_reached.isValid() && m_reached.row() == current.row()))
        return false;
    const CFindMatcher matcher(condition, text);
    QModelIndexList cells;
    if (!matcher.isValid() ||
        !m_search->collectRowMatches(matcher, current.row(), m_search->searchedColumns(column), cells))
        return false;
    m_search->selectRow(current.row());
    m_reached = m_view->currentIndex();
    return true;
}

void CFindReplaceDialog::onNextEntryF() { findFromTab(true, true, false); }
void CFindReplaceDialog::onPrevEntryF() { findFromTab(true, false, false); }
void CFindReplaceDialog::onNextEntryR() { findFromTab(false, true, false); }
void CFindReplaceDialog::onPrevEntryR() { findFromTab(false, false, false); }
void CFindReplaceDialog::onMarkAll() { findFromTab(true, true, true); }

void CFindReplaceDialog::onReplaceCurrent() {
    runReportingExceptions([this] { replaceEntries(false); });
}

void CFindReplaceDialog::onReplaceAll() {
    int count = 0;
    runReportingExceptions([&] { count = replaceEntries(true); });
    if (count != 0)
        showInformationMessage(tr("%1 replacement(s) done.").arg(count));
}

int CFindReplaceDialog::replaceEntries(bool all) {
    if (!m_search || !m_view || !m_view->model() || !m_view->selectionModel() || cb_where_r->currentIndex() < 0 ||
        cb_operator_r->currentIndex() < 0)
        return 0;
    const bool up = cb_direct_r->currentIndex() == 0;
    const int condition = conditionOfIndex(cb_operator_r->currentIndex());
    const QString findText = ed_pattern_r->text();
    const int column = cb_where_r->currentData().toInt();
    const QModelIndex current = m_view->currentIndex();
    const int startRow = !all && current.isValid() ? current.row() : -1;
    const QModelIndexList found = m_search->findEntries(column, up, condition, findText, startRow, all, false);
    if (found.isEmpty())
        return 0;
    // The current row replaced: Next moves on from it.
    if (!all && found.first().row() == startRow)
        m_reached = current;

    // Written in the order found; a written cell may move rows of a sorted or filtered sheet.
    QList<QPersistentModelIndex> cells;
    cells.reserve(found.size());
    for (const QModelIndex &cell : found)
        cells << QPersistentModelIndex(cell);
    const CFindMatcher matcher(condition, findText);
    const QString replacement = ed_stub_r->text();
    auto *sheet = qobject_cast<CBaseTableView *>(m_view.data());
    IDocument *document = sheet ? sheet->document() : nullptr;
    CWaitCursorGuard waiting(this);
    int written = 0;
    {
        CUndoStackMacroGuard macro(document ? document->GetUndoStack() : nullptr,
                                   all ? tr("Replace All") : tr("Replace"));
        for (const QPersistentModelIndex &cell : cells) {
            if (!cell.isValid())
                continue;
            const QString text = matcher.replaced(cell.data(Qt::DisplayRole).toString(), replacement);
            if (writeCell(cell, text))
                ++written;
        }
    }
    return written;
}

bool CFindReplaceDialog::writeCell(const QModelIndex &cell, const QString &text) {
    auto *sheet = qobject_cast<CBaseTableView *>(m_view.data());
    CBaseTableModel *table = sheet ? sheet->tableModel() : nullptr;
    if (!table)
        return m_view->model()->setData(cell, text, Qt::EditRole);
    QModelIndex source = cell;
    if (CBaseProxyModel *proxy = sheet->proxyModel(); proxy && cell.model() == proxy)
        source = proxy->mapToSource(cell);
    return source.model() == table && table->writeCellNow(source, text);
}

void CFindReplaceDialog::reject() {
    if (m_settings && m_view) {
        m_settings->searchUp = cb_direct_f->currentIndex() == 0;
        m_settings->findTabActive = findReplaceTabWidget->currentWidget() == findTab;
        m_settings->whereColumn = cb_where_f->currentIndex() >= 0 ? cb_where_f->currentData().toInt() : -1;
        m_settings->condition = conditionOfIndex(cb_operator_f->currentIndex());
        m_settings->findText = ed_pattern_f->text();
        m_settings->replaceText = ed_stub_r->text();
    }
    CKvtModalDialog::reject();
}
