/*
 * Runs the modal dialog that edits one resource, found by its number. Opening it starts an undo
 * transaction and, if the number has no resource yet, adds one inside it. Rate group commands take
 * effect in that transaction at once, while the name, notes and general fields wait for accept(),
 * which writes them together. Only accept() commits, so closing the dialog in another way makes
 * the destructor take everything back. The edits made here go through runEdit(), which turns an
 * exception into a warning and a false result. When updates are locked, no transaction is opened
 * and the editors are switched off.
 */
#include "dialogs/objects/ResourceInformationDlg.h"

#include "commands/UndoStackTransaction.h"
#include "dialogs/objects/RateGroupModel.h"
#include "dialogs/objects/RateGroupTableView.h"
#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "engine/RecordedProgress.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "ui/MainFrame.h"
#include "ui/MessageBox.h"
#include "widgets/TabWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Each rate group page carries the id of its group under this property, not a pointer, so a group
// that has gone away is noticed at lookup.
const char *const RateGroupIdProperty = "RateGroupID";
const char *const ButtonBoxStyle = "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }";

// Shared by all instances of the dialog: the destructor stores the page that was open, and
// loadResource() opens the next dialog on it.
int g_lastPageIndex = 0;
CResourceInformationDlg::NamePrompt &namePrompt() {
    // A local static is built on first use, so the setter works however early it is called. The
    // function object is empty until then, and callers test it before use.
    static CResourceInformationDlg::NamePrompt prompt;
    return prompt;
}
CResourceInformationDlg::CalendarDialogRunner &calendarRunner() {
    static CResourceInformationDlg::CalendarDialogRunner runner;
    return runner;
}

QString infoTr(const char *text) { return QCoreApplication::translate("CResourceInformationDlg", text); }
QString formTr(const char *text) { return QCoreApplication::translate("CResourceInformationDlgClass", text); }

// The name dialog of adding and renaming a rate group.
bool askName(QWidget *parent, const QString &title, QString &name) {
    // An installed prompt replaces the dialog below completely. In both cases name carries the
    // suggestion in; the dialog below changes it only on OK, so a cancelled rename leaves the
    // caller's text alone.
    if (const auto &prompt = namePrompt())
        return prompt(parent, title, name);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ResourceRateGroupNameDlg"));
    dialog.setWindowTitle(title);
    dialog.resize(346, 76);
    auto *grid = new QGridLayout(&dialog);
    auto *label = new QLabel(QCoreApplication::translate("ResourceRateGroupNameDlg", "Rate Group Name:"), &dialog);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *editor = new QLineEdit(name, &dialog);
    editor->setObjectName(QStringLiteral("rateGroupNameEditor"));
    editor->selectAll();
    label->setBuddy(editor);
    auto *line = new QFrame(&dialog);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->setStyleSheet(QString::fromLatin1(ButtonBoxStyle));
    grid->addWidget(label, 0, 0);
    grid->addWidget(editor, 0, 1);
    grid->addWidget(line, 1, 0, 1, 2);
    grid->addWidget(buttons, 2, 1);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = editor->text();
    return true;
}

QLabel *infoLabel(const QString &text, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Max units as typed: "75", "75%", "75 %"; false for anything unreadable or negative.
bool readMaxUnits(const QString &text, double &units) {
    QString number = text;
    // Percent signs are dropped wherever they stand, so "75 %" becomes "75" once trimmed. The
    // user's locale is tried first, which lets "12,5" pass where the comma is the decimal sign,
    // and the plain C notation second. Empty text fails both.
    number.remove(QLatin1Char('%'));
    number = number.trimmed();
    bool ok = false;
    units = QLocale().toDouble(number, &ok);
    if (!ok)
        units = number.toDouble(&ok);
    // The finite test is needed because Qt's conversion also accepts "inf" and "nan" as numbers.
    return ok && std::isfinite(units) && units >= 0;
}

}  // namespace

void CResourceInformationDlg::setNamePrompt(NamePrompt prompt) { namePrompt() = std::move(prompt); }
void CResourceInformationDlg::setCalendarDialogRunner(CalendarDialogRunner runner) {
    calendarRunner() = std::move(runner);
}
int CResourceInformationDlg::lastPageIndex() { return g_lastPageIndex; }
void CResourceInformationDlg::setLastPageIndex(int page) { g_lastPageIndex = page; }

CResourceInformationDlg::CResourceInformationDlg(QWidget *parent, IDocument *document, int resourceNumber)
    : CKvtModalDialog(parent), m_document(document), m_number(resourceNumber) {
    buildForm();
    loadResource();
    // Connected only after loadResource() has built the tabs, so filling the dialog does not set
    // off these slots; buildRateGroupTabs() brings the delete button up to date itself.
    connect(m_rateGroupsTabWidget, &CTabWidget::onContextMenu, this, &CResourceInformationDlg::onRateGroupContextMenu);
    connect(m_rateGroupsTabWidget, &QTabWidget::currentChanged, this, &CResourceInformationDlg::onRateGroupTabChanged);
}

CResourceInformationDlg::~CResourceInformationDlg() {
    // Stored here, not in accept(), so that the page is remembered after Cancel as well.
    g_lastPageIndex = m_tabWidget->currentIndex();
    // The rate tables go first: they must not outlive the rates that the rollback removes.
    while (m_rateGroupsTabWidget->count()) {
        QWidget *page = m_rateGroupsTabWidget->widget(0);
        // removeTab() only takes the page out of the tab widget and does not destroy it, hence the
        // separate delete.
        m_rateGroupsTabWidget->removeTab(0);
        delete page;
    }
    m_transaction.reset();  // ends it: everything is taken back unless OK committed it
}

IResource *CResourceInformationDlg::resource() const {
    // The resource is looked up by number on each call instead of being kept as a pointer. It can
    // be null before loadResource() adds it or when adding failed, so callers test the result.
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    return project ? project->GetResourceByNumber(m_number) : nullptr;
}

bool CResourceInformationDlg::runEdit(const std::function<void()> &edit) {
    try {
        // With a transaction the edit becomes part of what the destructor can take back; without
        // one it runs directly. On false the warning has already been shown, and callers just stop
        // without touching their widgets.
        if (m_transaction)
            m_transaction->run(edit);
        else
            edit();
        return true;
    } catch (const std::exception &error) {
        showWarningMessage(QString::fromUtf8(error.what()));
        return false;
    }
}

void CResourceInformationDlg::buildForm() {
    setObjectName(QStringLiteral("CResourceInformationDlgClass"));
    setWindowTitle(formTr("Resource Information"));
    resize(512, 346);
    auto *grid = new QGridLayout(this);
    grid->setSpacing(6);
    QLabel *nameLabel = infoLabel(formTr("Resource Name:"), this);
    m_nameEditor = new QLineEdit(this);
    m_nameEditor->setObjectName(QStringLiteral("resourceNameEditor"));
    nameLabel->setBuddy(m_nameEditor);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(m_nameEditor, 0, 1);
    m_tabWidget = new CTabWidget(this);
    m_tabWidget->setObjectName(QStringLiteral("tabWidget"));
    grid->addWidget(m_tabWidget, 1, 0, 1, 2);
    auto *buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setStyleSheet(QString::fromLatin1(ButtonBoxStyle));
    m_okButton = buttonBox->button(QDialogButtonBox::Ok);
    grid->addWidget(buttonBox, 2, 1);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &CResourceInformationDlg::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &CResourceInformationDlg::reject);

    // General
    auto *general = new QWidget;
    general->setObjectName(QStringLiteral("mainInfoTab"));
    auto *generalGrid = new QGridLayout(general);
    generalGrid->setSpacing(6);
    generalGrid->setContentsMargins(11, 11, 11, 11);
    // Editors span columns 1 and 2 so that the button in row 6 can share their right edge while
    // the spacer fills the columns before it.
    auto addRow = [&](int row, const char *label, QWidget *editor) {
        QLabel *shown = infoLabel(formTr(label), general);
        shown->setBuddy(editor);
        generalGrid->addWidget(shown, row, 0);
        generalGrid->addWidget(editor, row, 1, 1, 2);
    };
    m_typeEditor = new QComboBox(general);
    m_typeEditor->setObjectName(QStringLiteral("resourceTypeEditor"));
    m_initialsEditor = new QLineEdit(general);
    m_initialsEditor->setObjectName(QStringLiteral("initialsEditor"));
    m_groupEditor = new QLineEdit(general);
    m_groupEditor->setObjectName(QStringLiteral("groupEditor"));
    m_calendarEditor = new QComboBox(general);
    m_calendarEditor->setObjectName(QStringLiteral("calendarEditor"));
    m_maxUnitsEditor = new QLineEdit(general);
    m_maxUnitsEditor->setObjectName(QStringLiteral("maxUnitsEditor"));
    // Disabled until loadResource() finds a resource that is not a material. accept() reads this
    // enabled state as the sign that units were on show and have to be checked.
    m_maxUnitsEditor->setEnabled(false);
    m_codeEditor = new QLineEdit(general);
    m_codeEditor->setObjectName(QStringLiteral("codeEditor"));
    addRow(0, "Resource Type:", m_typeEditor);
    addRow(1, "Initials:", m_initialsEditor);
    addRow(2, "Group:", m_groupEditor);
    addRow(3, "Calendar:", m_calendarEditor);
    addRow(4, "Max. Units:", m_maxUnitsEditor);
    addRow(5, "Code:", m_codeEditor);
    generalGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 6, 0, 1, 2);
    m_changeWorkingTime = new QPushButton(formTr("Change Working Time"), general);
    m_changeWorkingTime->setObjectName(QStringLiteral("pushButtonChangeWorkingTime"));
    generalGrid->addWidget(m_changeWorkingTime, 6, 2);
    generalGrid->setRowStretch(7, 1);
    m_tabWidget->addTab(general, formTr("General"));

    // Cost
    auto *cost = new QWidget;
    cost->setObjectName(QStringLiteral("costTab"));
    auto *costGrid = new QGridLayout(cost);
    costGrid->addWidget(new QLabel(formTr("Cost rate tables"), cost), 0, 0);
    costGrid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    m_addRateGroup = new QToolButton(cost);
    m_addRateGroup->setObjectName(QStringLiteral("addRateGroupButton"));
    m_addRateGroup->setIcon(QIcon(QStringLiteral(":/GUI/Bitmaps/Plus.png")));
    m_addRateGroup->setIconSize(QSize(16, 16));
    m_addRateGroup->setText(QStringLiteral("+"));
    m_addRateGroup->setToolTip(formTr("Add rate group"));
    m_deleteRateGroup = new QToolButton(cost);
    m_deleteRateGroup->setObjectName(QStringLiteral("deleteRateGroupButton"));
    m_deleteRateGroup->setIcon(QIcon(QStringLiteral(":/GUI/Bitmaps/Minus.png")));
    m_deleteRateGroup->setText(QStringLiteral("-"));
    m_deleteRateGroup->setToolTip(formTr("Delete rate group"));
    costGrid->addWidget(m_addRateGroup, 0, 2);
    costGrid->addWidget(m_deleteRateGroup, 0, 3);
    m_rateGroupsTabWidget = new CTabWidget(cost);
    m_rateGroupsTabWidget->setObjectName(QStringLiteral("rateGroupsTabWidget"));
    m_rateGroupsTabWidget->setTabPosition(QTabWidget::South);
    costGrid->addWidget(m_rateGroupsTabWidget, 1, 0, 1, 4);
    m_tabWidget->addTab(cost, formTr("Cost"));

    // Notes
    auto *notes = new QWidget;
    notes->setObjectName(QStringLiteral("notesTab"));
    auto *notesGrid = new QGridLayout(notes);
    m_notesEditor = new QPlainTextEdit(notes);
    m_notesEditor->setObjectName(QStringLiteral("notesEditor"));
    notesGrid->addWidget(m_notesEditor, 0, 0);
    m_tabWidget->addTab(notes, formTr("Notes"));

    // Connects the on_..._clicked slots by object name: addRateGroupButton, deleteRateGroupButton
    // and pushButtonChangeWorkingTime must match the slot names exactly, or their clicks do
    // nothing. It has to come after the pages are added, because only then are the buttons
    // descendants of this dialog.
    QMetaObject::connectSlotsByName(this);
}

void CResourceInformationDlg::loadResource() {
    IProject *project = m_document ? m_document->GetProject() : nullptr;
    IResource *shown = resource();
    m_readOnly = isUpdatesLocked();
    if (!m_readOnly && project) {
        // The transaction is opened before a missing resource is added, so that Cancel removes the
        // new resource too.
        m_transaction = std::make_unique<CUndoStackTransaction>(m_document->GetUndoStack(),
                                                                shown ? infoTr("Edit Resource") : infoTr("Add Resource"));
        if (!shown && m_number >= 1) {
            IScheduleEngine *engine = m_document->GetScheduleEngine();
            // If adding fails, the warning appears, shown stays null and the dialog opens with
            // empty fields and a disabled cost page.
            if (engine && runEdit([&] { engine->addResource(m_number); }))
                shown = resource();
        }
    }

    // The enum value travels as item data, and accept() reads that back, so the order of the
    // entries carries no meaning.
    m_typeEditor->addItem(QStringLiteral("Work"), int(EResourceType::Work));
    m_typeEditor->addItem(QStringLiteral("Material"), int(EResourceType::Material));
    const EResourceType type = shown ? shown->GetType() : EResourceType::Work;
    // findData() gives -1 for a type that is not in the list; max() turns that into entry 0, Work.
    m_typeEditor->setCurrentIndex(std::max(0, m_typeEditor->findData(int(type))));

    if (shown) {
        m_nameEditor->setText(shown->GetName());
        m_initialsEditor->setText(shown->GetInitials());
        m_groupEditor->setText(shown->GetGroup());
        m_notesEditor->setPlainText(shown->GetNotes());
        m_codeEditor->setText(shown->GetCode());
        // A material resource gets neither units nor calendars: its calendar list stays empty,
        // with index -1, which accept() takes as no choice.
        if (type != EResourceType::Material) {
            m_maxUnitsEditor->setEnabled(true);
            // At most six significant digits are shown, for example "62.5 %"; readMaxUnits()
            // strips the sign again on OK.
            m_maxUnitsEditor->setText(QString::number(shown->GetMaxUnits(), 'g', 6) + QStringLiteral(" %"));
            DBOID first;
            // The base of the resource's own calendar is listed first, which makes index 0 the
            // present choice, and the loop below leaves it out so that it does not appear twice.
            // project cannot be null here, since resource() found the resource through it.
            if (ICalendar *calendar = shown->GetCalendar(); calendar && !calendar->isBaseCalendar()) {
                if (ICalendar *base = project->GetCalendar(calendar->baseCalendarID())) {
                    first = base->getID();
                    m_calendarEditor->addItem(base->GetName(), first.value());
                }
            }
            const auto [begin, end] = project->GetCalendars();
            for (auto it = begin; it != end; ++it)
                if (*it && (*it)->isBaseCalendar() && (*it)->getID() != first)
                    m_calendarEditor->addItem((*it)->GetName(), (*it)->getID().value());
            m_calendarEditor->setCurrentIndex(m_calendarEditor->count() ? 0 : -1);
        }
    }
    // Has to follow the possible adding of the resource above, because it looks the resource up
    // again to read its rate groups.
    buildRateGroupTabs();
    // The remembered index can come from setLastPageIndex() with any value: with three pages, 5
    // becomes 2 and -1 becomes 0.
    m_tabWidget->setCurrentIndex(std::clamp(g_lastPageIndex, 0, m_tabWidget->count() - 1));
    m_changeWorkingTime->setEnabled(bool(calendarRunner()) && shown && shown->GetCalendar());
    // Comes last because the steps above enable widgets, such as the units editor, that a locked
    // document must show disabled.
    if (m_readOnly)
        setReadOnly();
}

void CResourceInformationDlg::setReadOnly() {
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_okButton, m_typeEditor, m_initialsEditor, m_groupEditor, m_calendarEditor, m_maxUnitsEditor, m_codeEditor,
             m_nameEditor, m_notesEditor, m_changeWorkingTime, m_addRateGroup, m_deleteRateGroup})
        widget->setEnabled(false);
    // Only the edit triggers are taken from the rate tables; the views stay enabled, so their
    // rates can still be selected and scrolled.
    for (auto *view : m_rateGroupsTabWidget->findChildren<CRateGroupTableView *>())
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// --- rate groups ----------------------------------------------------------------------------------

void CResourceInformationDlg::buildRateGroupTabs() {
    IResource *shown = resource();
    // CostPage is an index, so it holds only as long as buildForm() adds the tabs in the same
    // order.
    QWidget *costPage = m_tabWidget->widget(CostPage);
    if (!shown) {
        costPage->setEnabled(false);
        return;
    }
    // Without the block, each tab removed or added could run onRateGroupTabChanged() on a
    // half-built set; one call at the end does the work instead.
    m_rateGroupsTabWidget->blockSignals(true);
    while (m_rateGroupsTabWidget->count()) {
        QWidget *page = m_rateGroupsTabWidget->widget(0);
        m_rateGroupsTabWidget->removeTab(0);
        delete page;
    }
    // The list is a local copy, so sorting it by name does not disturb the resource's own order.
    QList<IRateGroup *> groups = shown->GetRateGroups();
    // Stable: of equally named groups each keeps its tab, in the resource's order.
    std::stable_sort(groups.begin(), groups.end(),
                     [](IRateGroup *a, IRateGroup *b) { return a->GetName() < b->GetName(); });
    QWidget *current = nullptr;
    for (IRateGroup *group : groups) {
        if (!group)
            continue;
        QWidget *page = createRateGroupTab(group);
        if (group->IsDefault())
            current = page;
    }
    // If no group is the default, the tab that Qt made current while the pages were added, the
    // first one, stays in front.
    if (current)
        m_rateGroupsTabWidget->setCurrentWidget(current);
    m_rateGroupsTabWidget->blockSignals(false);
    onRateGroupTabChanged();
}

QWidget *CResourceInformationDlg::createRateGroupTab(IRateGroup *group) {
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    layout->setSpacing(6);
    layout->setContentsMargins(5, 5, 5, 5);
    auto *view = new CRateGroupTableView(page, m_document);
    view->setModel(new CRateGroupModel(view, m_document, group));
    // Every column at least as wide as its title.
    QHeaderView *titles = view->horizontalHeader();
    // A section 60 pixels wide whose title needs 85 is widened to 85; one that is already wider
    // keeps its width.
    for (int column = 0; column < titles->count(); ++column)
        titles->resizeSection(column, std::max(titles->sectionSize(column), titles->sectionSizeHint(column)));
    if (m_readOnly)
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(view, 0, 0);
    // Set before addTab(), because adding the first page to an empty tab widget emits
    // currentChanged, and the slot then reads this property.
    page->setProperty(RateGroupIdProperty, QVariant::fromValue(group->GetID()));
    m_rateGroupsTabWidget->addTab(page, rateGroupTabTitle(group));
    return page;
}

IRateGroup *CResourceInformationDlg::rateGroupOfTab(QWidget *page) const {
    // A null page stands for the current tab. The result is null as well when there are no tabs,
    // no engine, or no group left with the page's id.
    if (!page)
        page = m_rateGroupsTabWidget->currentWidget();
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (!page || !engine)
        return nullptr;
    try {
        return engine->getRateGroup(page->property(RateGroupIdProperty).value<DBOID>());
    } catch (const std::exception &) {
        return nullptr;  // the group went away
    }
}

QString CResourceInformationDlg::rateGroupTabTitle(IRateGroup *group) const {
    if (!group)
        return {};
    return group->IsDefault() ? group->GetName() + infoTr(" (Default)") : group->GetName();
}

void CResourceInformationDlg::updateRateGroupTabTitles() {
    // All the titles are renewed, since a new default changes two of them: one gains the suffix
    // and another loses it. The tabs are not sorted again, so a renamed group keeps its place
    // while the dialog is open.
    for (int i = 0; i < m_rateGroupsTabWidget->count(); ++i)
        m_rateGroupsTabWidget->setTabText(i, rateGroupTabTitle(rateGroupOfTab(m_rateGroupsTabWidget->widget(i))));
}

void CResourceInformationDlg::onRateGroupTabChanged() {
    IRateGroup *group = rateGroupOfTab();
    // The default group cannot be deleted, so the button follows both the current tab and the
    // group's state; call this after either one changes.
    m_deleteRateGroup->setEnabled(!m_readOnly && group && !group->IsDefault());
}

void CResourceInformationDlg::onRateGroupContextMenu(QWidget *page, const QPoint &position) {
    if (!page || m_readOnly)
        return;
    // The menu's commands act on the current tab, not on the page passed here, so the clicked page
    // has to become current first.
    m_rateGroupsTabWidget->setCurrentWidget(page);
    IRateGroup *group = rateGroupOfTab(page);
    // A group that can no longer be found counts as the default, which disables both Set Default
    // and Delete.
    const bool isDefault = !group || group->IsDefault();
    auto *menu = new QMenu(this);
    // popup() returns at once, so the menu has to outlive this method; the attribute deletes it
    // when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(infoTr("Set Default"), this, &CResourceInformationDlg::onSetDefaultRateGroup)->setEnabled(!isDefault);
    menu->addAction(QStringLiteral("Rename"), this, &CResourceInformationDlg::onRenameRateGroup);
    menu->addAction(QStringLiteral("Delete"), this, &CResourceInformationDlg::on_deleteRateGroupButton_clicked)
        ->setEnabled(!isDefault);
    menu->popup(position);
}

void CResourceInformationDlg::onSetDefaultRateGroup() {
    IRateGroup *group = rateGroupOfTab();
    if (m_readOnly || !group)
        return;
    // On failure the titles and the delete button are left alone, as the default has not moved.
    if (!runEdit([&] { group->SetDefault(); }))
        return;
    updateRateGroupTabTitles();
    onRateGroupTabChanged();
}

void CResourceInformationDlg::onRenameRateGroup() {
    IRateGroup *group = rateGroupOfTab();
    if (m_readOnly || !group)
        return;
    QString name = group->GetName();
    if (!askName(this, infoTr("Rename Rate Group"), name))
        return;
    // The id on the page is unaffected by a new name, so the tab needs no more than a fresh title.
    if (runEdit([&] { group->SetName(name); }))
        updateRateGroupTabTitles();
}

void CResourceInformationDlg::on_addRateGroupButton_clicked() {
    IResource *shown = resource();
    if (m_readOnly || !shown)
        return;
    QString name;
    if (!askName(this, infoTr("Add Rate Group"), name))
        return;
    IRateGroup *added = nullptr;
    // Both outcomes are tested: an exception makes runEdit() false, and a call that returns no
    // group leaves added null.
    if (!runEdit([&] { added = shown->AddRateGroup(name); }) || !added)
        return;
    // The new tab goes to the end, not to its place by name. Making it current emits
    // currentChanged when the tab changes, which updates the delete button for the new group.
    m_rateGroupsTabWidget->setCurrentWidget(createRateGroupTab(added));
}

void CResourceInformationDlg::on_deleteRateGroupButton_clicked() {
    IRateGroup *group = rateGroupOfTab();
    IScheduleEngine *engine = m_document ? m_document->GetScheduleEngine() : nullptr;
    if (m_readOnly || !group || !engine)
        return;
    // Checked again although the button and the menu entry are disabled for the default group,
    // since this slot serves both of them and looks the group up anew.
    if (group->IsDefault()) {
        showWarningMessage(infoTr("Cannot delete default resource rate group"));
        return;
    }
    // Assignments refer to their rate group, so one that is in use is refused before the user is
    // asked anything.
    if (!group->GetAssignments().isEmpty()) {
        showWarningMessage(infoTr("Cannot delete resource rate group\nthat is used in assignment(s)"));
        return;
    }
    const int answer = showMessageBox(infoTr("Are you sure you want to delete '%1' rate group?").arg(group->GetName()),
                                      QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The id is read while the group still exists; the page is noted too, so that the same tab is
    // removed after the edit.
    const DBOID id = group->GetID();
    QWidget *page = m_rateGroupsTabWidget->currentWidget();
    if (!runEdit([&] { engine->deleteRateGroup(id); }))
        return;
    m_rateGroupsTabWidget->removeTab(m_rateGroupsTabWidget->indexOf(page));
    delete page;
    // Called directly so that the button is right for whichever tab is now current, or disabled if
    // none is left.
    onRateGroupTabChanged();
}

void CResourceInformationDlg::on_pushButtonChangeWorkingTime_clicked() {
    IResource *shown = resource();
    ICalendar *calendar = shown ? shown->GetCalendar() : nullptr;
    // The button was enabled on similar conditions when the dialog opened, but the calendar is
    // looked up afresh at each click and may be gone by now.
    if (m_readOnly || !calendar || !calendarRunner())
        return;
    calendarRunner()(m_document, this, calendar->getID().value());
}

// --- OK --------------------------------------------------------------------------------------------

void CResourceInformationDlg::accept() {
    if (m_readOnly)
        return;
    IResource *shown = resource();
    // With no resource there is nothing to write to, so OK ends like Cancel and nothing is
    // committed.
    if (!shown) {
        reject();
        return;
    }
    const auto type = EResourceType(m_typeEditor->currentData().toInt());
    const auto refuseMaxUnits = [this] {
        showWarningMessage(infoTr("You have entered invalid ") + formTr("Max. Units"));
        // The page is switched before the focus is set, because an editor on a hidden page cannot
        // show the focus or its selection.
        m_tabWidget->setCurrentIndex(GeneralPage);
        m_maxUnitsEditor->selectAll();
        m_maxUnitsEditor->setFocus();
    };
    // The units typed are written when the resource stays a work resource, which the type change
    // decides: a change to Material may be refused (an assigned resource keeps its type).
    double maxUnits = 0;
    const bool maxUnitsShown = m_maxUnitsEditor->isEnabled();
    // When no units were on show the text is not read at all and maxUnits stays 0; that value is
    // never written, as the write below tests maxUnitsShown.
    const bool maxUnitsRead = maxUnitsShown && readMaxUnits(m_maxUnitsEditor->text(), maxUnits);
    // With Work chosen, bad units are refused before any field is written. With Material chosen
    // they may not matter, so the decision waits until the type has been set.
    if (maxUnitsShown && !maxUnitsRead && type != EResourceType::Material) {
        refuseMaxUnits();
        return;
    }
    bool maxUnitsUnread = false;
    IProject *project = m_document->GetProject();
    const bool written = runEdit([&] {
        if (type == EResourceType::Work || type == EResourceType::Material)
            shown->SetType(type);
        shown->SetName(m_nameEditor->text());
        shown->SetInitials(m_initialsEditor->text());
        shown->SetGroup(m_groupEditor->text());
        shown->SetNotes(m_notesEditor->toPlainText());
        shown->SetCode(m_codeEditor->text());
        // The type is read back from the resource instead of trusting the list. The return leaves
        // only the lambda, so runEdit() still reports success and a material resource is committed
        // without units or calendar.
        if (shown->GetType() == EResourceType::Material)
            return;
        if (maxUnitsShown && !maxUnitsRead) {
            // A flag is used here because the warning has to move the focus after the edit has
            // ended. The fields written so far stay in the open transaction, and a later OK writes
            // them again or Cancel takes them back.
            maxUnitsUnread = true;
            return;
        }
        // A resource opened as Material and changed to Work had no units on show, so it keeps the
        // value it has.
        if (maxUnitsShown)
            shown->SetMaxUnits(maxUnits);
        ICalendar *calendar = shown->GetCalendar();
        // Only a calendar of the resource's own gets a new base. If the resource uses a base
        // calendar directly, changing that one would reach beyond this resource.
        if (!calendar || calendar->isBaseCalendar() || m_calendarEditor->currentIndex() < 0)
            return;
        const DBOID chosen(m_calendarEditor->currentData().toInt());
        // An unchanged choice is skipped, so pressing OK without touching the calendar records no
        // dates.
        if (isValid(chosen) && chosen != calendar->baseCalendarID() && project->GetCalendar(chosen)) {
            // The work done stays where it was: its dates are written down first.
            recordActualDates(project);
            calendar->setBaseCalendarID(chosen);
        }
    });
    // The warning has been shown by runEdit(); the dialog stays open with the typed values, so the
    // user can correct them or cancel.
    if (!written)
        return;
    if (maxUnitsUnread) {
        // The type stayed Work: the units typed are needed after all.
        refuseMaxUnits();
        return;
    }
    // Must come before the dialog closes for good, since the destructor takes back a transaction
    // that was not committed.
    if (m_transaction)
        m_transaction->commit();
    QDialog::accept();
}
