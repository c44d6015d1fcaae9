/*
 * Edits program-wide settings and, when a document with a configuration is given, that document's
 * settings in one tabbed dialog. The constructor builds four tabs, connects the signals and lets
 * loadControls fill the controls, which hold the edits until accept runs writeValues. Loading and
 * saving must use the same default for a setting, because the writers compare with what is stored
 * before they write. Without a document its controls are disabled and writeValues stops after the
 * global part. The last open tab is kept in a variable shared by the dialogs of one run.
 */
#include "dialogs/settings/OptionsDialogEx.h"

#include "commands/DocumentSettingCmd.h"
#include "commands/UndoStackTransaction.h"
#include "dialogs/settings/ComboboxProxyMdl.h"
#include "dialogs/settings/SpellCustomDictionaries.h"
#include "dialogs/settings/SpellDictionariesListMdl.h"
#include "engine/IDocument.h"
#include "engine/RecordedProgress.h"
#include "fields/ComboBoxEditorDataBuilders.h"
#include "fields/EditorData.h"
#include "model/ICalendar.h"
#include "model/IResource.h"
#include "model/IProject.h"
#include "storage/Currency.h"
#include "storage/GlobalConfig.h"
#include "storage/IConfig.h"
#include "ui/ExceptionReport.h"
#include "ui/GuiHelpers.h"
#include "ui/ViewIds.h"
#include "ui/WaitCursorGuard.h"
#include "views/framework/ViewsDispatcher.h"
#include "views/sheet/editing/ComboBoxEditor.h"
#include "widgets/HunSpellChecker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The tab shown when the last Options dialog of this run was destroyed.
int s_lastOptionsTab = 0;

// Two translation contexts: optionsFormText looks up the texts of the form, optionsText those of
// the class. A text asked for under the wrong one is not found and comes back untranslated.
QString optionsFormText(const char *text) { return QCoreApplication::translate("optionsDlg", text); }
QString optionsText(const char *text) { return QCoreApplication::translate("COptionsDialogEx", text); }

// Stands in for a missing or empty stored format and is what Restore Defaults selects. It has to
// stay among kOptionsDateFormats, where it is the first entry, or the list would have no entry for
// it.
const QString kDefaultDateFormat = QStringLiteral("dd.MM.yyyy h:mm:ss");

// The view kinds the default-view lists offer.
const QUuid kOptionsViewKinds[] = {
    ViewId::CalendarView,          ViewId::GanttSheetViewGroup,     ViewId::NetworkTaskView,
    ViewId::ResourseGraphGroup,    ViewId::ResourceSheetView,       ViewId::TaskUsageViewGroup,
    ViewId::ResourceUsageViewGroup, ViewId::RelationShipView,       ViewId::DescriptiveNetworkTaskView,
    ViewId::TaskSheetView,         ViewId::MilestoneRollupGroup,    ViewId::MilestoneDateRollupGroup,
    ViewId::TaskDetailsForm,       ViewId::TaskForm,                ViewId::TaskNameForm,
    ViewId::ResourceForm,          ViewId::ResourceNameForm,
};

// Each pattern is both the key of an entry in the date format list and the value stored in the
// document, so a document that uses a pattern dropped from here no longer finds its entry. The
// order is not kept in the list's data, since loadControls puts the patterns into a QMap, which
// sorts by key.
const char *const kOptionsDateFormats[] = {
    "dd.MM.yyyy h:mm:ss", "dd.MM.yyyy h:mm", "dd.MM.yyyy", "dd.MM.yy", "dd MMMM yyyy h:mm:ss", "dd MMMM yyyy h:mm",
    "dd MMMM yyyy", "dd MMMM yy", "dd MMM yyyy h:mm:ss", "dd MMM yyyy h:mm", "dd MMM yyyy", "dd MMM yy",
    "dddd dd.MM.yyyy h:mm:ss", "dddd dd.MM.yyyy h:mm", "dddd dd.MM.yyyy", "dddd dd.MM.yy", "ddd dd.MM.yyyy h:mm:ss",
    "ddd dd.MM.yyyy h:mm", "ddd dd.MM.yyyy", "ddd dd.MM.yy", "ddd dd MMMM yyyy h:mm:ss", "ddd dd MMMM yyyy h:mm",
    "ddd dd MMMM yyyy", "ddd dd MMMM yy", "ddd dd MMM yyyy h:mm:ss", "ddd dd MMM yyyy h:mm", "ddd dd MMM yyyy",
    "ddd dd MMM yy", "ddd dd MMM", "ddd dd.MM", "dd.MM", "dd", "h:mm",
};

// Gives the text form used both as list key and as default for the stored view settings; key and
// value have to agree character for character for the current view to be found.
QString viewIdText(const QUuid &id) { return id.toString(); }

// The view kind of a stored identifier text, a pane of a two-pane view shown as its group.
QString shownViewText(const QString &stored) {
    // Text that is no valid identifier parses to a null QUuid and is handed back unchanged, so the
    // group lookup sees real identifiers only.
    const QUuid id(stored);
    if (id.isNull())
        return stored;
    return viewIdText(viewGroupIdOf(id));
}

// Column 1 of the editor's data holds what is stored: the identifier text of a view, the date
// pattern or the accrual number, as opposed to the text the user sees.
QVariant editorValue(const CComboBoxEditor *editor) { return editor->editorData().currentValue(1); }

// The editor's data is changed in a local copy, so it has to be handed back with setEditorData;
// without that last call the editor would keep its old choice.
void selectEditorValue(CComboBoxEditor *editor, const QVariant &value) {
    CComboBoxEditorData data = editor->editorData();
    data.setCurrentValue(value, 1);
    editor->setEditorData(data);
}

// The buddy must already have been created when this is called, because the pointer is taken as it
// is at that moment. That is why the build methods create a tab's input widgets before they lay
// out the labels.
QLabel *fieldLabel(const QString &text, const char *name, QWidget *buddy, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

// Returns the widget with its own type, so that one expression can create it, name it and assign
// it to a member.
template <class T>
T *named(T *widget, const char *name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Global writes: only a value that differs from what is stored now, read with the load default.
void writeGlobal(const QString &name, const QVariant &value, const QVariant &defaultValue) {
    // The type of the new value decides how the two are compared, so a stored text "true" equals a
    // ticked box and nothing is written. A missing setting reads as the default: with no
    // "@split_new_document" stored and the box unticked, false meets false and the setting stays
    // absent. A default other than the one used in loadControls would break this and store values
    // the user never touched.
    CGlobalConfig &global = CGlobalConfig::instance();
    const QVariant stored = global.GetProperty(name, defaultValue);
    bool same = false;
    switch (value.typeId()) {
    case QMetaType::Bool: same = stored.toBool() == value.toBool(); break;
    case QMetaType::Int: same = stored.toInt() == value.toInt(); break;
    default: same = stored.toString() == value.toString(); break;
    }
    if (!same)
        global.SetProperty(name, value);
}

// The working-time conversions and decimals ("@" names) go to the program's settings, which are no
// part of the document and have no undo; a setting of the document itself is one undo step.
void writeDocument(IDocument *owner, IConfig *config, const QString &name, const QVariant &value,
                   const QVariant &defaultValue, const QString &undoText = QString()) {
    // The same configuration object is used in both branches; the prefix decides just whether an
    // undo stack and a text go along. "@hours_per_day" is therefore written without undo, while
    // "show_summary_task" becomes an undo step.
    if (name.startsWith(QLatin1Char('@'))) {
        writeDocumentSetting(*config, nullptr, name, value, defaultValue, QString());
        return;
    }
    writeDocumentSetting(*config, owner ? owner->GetUndoStack() : nullptr, name, value, defaultValue, undoText);
}

}  // namespace

// The order matters: the tabs create the controls, then the signals are connected, then
// loadControls fills everything in. m_hasDocument is true only for a document that also has a
// configuration, so a document without one is treated like no document at all.
COptionsDialogEx::COptionsDialogEx(QWidget *parent, IDocument *document)
    : CKvtModalDialog(parent), m_document(document), m_hasDocument(document && document->GetConfig()) {
    setObjectName(QStringLiteral("optionsDlg"));
    setWindowTitle(optionsFormText("Options"));
    auto *layout = new QVBoxLayout(this);
    m_tabs = named(new QTabWidget(this), "tbMainWidget");
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setTabsClosable(false);
    m_buttons = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                               QDialogButtonBox::RestoreDefaults,
                                           Qt::Horizontal, this),
                      "buttonBox");
    m_buttons->setStyleSheet(QStringLiteral("QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);
    buildGeneralTab();
    buildViewTab();
    buildCalendarTab();
    buildCalculationTab();
    connect(m_buttons, &QDialogButtonBox::accepted, this, &COptionsDialogEx::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &COptionsDialogEx::reject);

    // clicked fires for OK and Cancel as well, in addition to accepted and rejected, so the slot
    // has to pick out Restore Defaults by its role.
    connect(m_buttons, &QDialogButtonBox::clicked, this, &COptionsDialogEx::onDialogBoxClicked);
    // Connected before loadControls so that selecting the stored dictionary there already runs the
    // usability check and sets the warning.
    connect(m_dictionary, &QComboBox::currentIndexChanged, this, &COptionsDialogEx::onDictionaryNdxChanged);
    loadControls();
}

// The tab widget is still alive here, as child widgets are deleted later, by the base class
// destructor. The index is remembered however the dialog was closed, also after Cancel.
COptionsDialogEx::~COptionsDialogEx() { s_lastOptionsTab = m_tabs->currentIndex(); }

// Null exactly when m_hasDocument is false, so callers may test either one.
IConfig *COptionsDialogEx::config() const { return m_hasDocument ? m_document->GetConfig() : nullptr; }

void COptionsDialogEx::buildGeneralTab() {
    // Created without a parent because addTab at the end hands the page to the tab widget, which
    // then owns it.
    auto *tab = named(new QWidget, "tbGeneral");
    auto *layout = new QVBoxLayout(tab);
    auto *startup = named(new QGroupBox(optionsFormText("Startup action"), tab), "gbStartupAction");
    auto *startupLayout = new QVBoxLayout(startup);
    m_createNewDoc = named(new QRadioButton(optionsFormText("Create new document"), startup), "rbCreateNewDoc");
    m_loadLastDoc = named(new QRadioButton(optionsFormText("Open last document"), startup), "rbLoadLastDoc");
    m_none = named(new QRadioButton(optionsFormText("None"), startup), "rbNone");
    // The three buttons have the group box as their common parent, which makes them mutually
    // exclusive without a button group.
    for (QRadioButton *button : {m_createNewDoc, m_loadLastDoc, m_none})
        startupLayout->addWidget(button);
    m_showStatusBar = named(new QCheckBox(optionsFormText("Show status bar"), tab), "chxShowStatusBar");
    m_showScrollBars = named(new QCheckBox(optionsFormText("Show scroll bars"), tab), "chxShowScrollBars");
    auto *spell = named(new QGroupBox(optionsFormText("Spell checker"), tab), "gbSpellChecker");
    auto *spellLayout = new QGridLayout(spell);
    m_spellEnabled = named(new QCheckBox(optionsFormText("Enabled"), spell), "chxSpellCheckerEnabled");
    m_spellIgnoreNumbers = named(new QCheckBox(optionsFormText("Ignore words that contain numbers"), spell),
                                 "chxSpellCheckerIgnoreWordsWithNumbers");
    m_spellIgnoreUrls =
        named(new QCheckBox(optionsFormText("Ignore Internet and file addresses"), spell), "chxSpellCheckerIgnoreUrls");
    m_dictionary = named(new QComboBox(spell), "cbSpellCheckeDict");
    m_dictionaryWarning = named(new QLabel(spell), "lbSpellCheckerWarning");
    QIcon warning(QStringLiteral(":/GUI/Icons/CriticalTask.png"));
    // An icon built from a path that cannot be loaded is not null but has no sizes; the style's
    // standard warning takes its place then.
    if (warning.availableSizes().isEmpty())
        warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    m_dictionaryWarning->setPixmap(warning.pixmap(18, 18));
    m_dictionaryWarning->setMaximumSize(18, 18);
    m_dictionaryWarning->setScaledContents(true);
    auto *more = named(new QPushButton(optionsFormText("&Custom Dictionaries..."), spell), "btnSpellCheckeDict");
    connect(more, &QPushButton::clicked, this, &COptionsDialogEx::onMoreDictionariesClicked);
    spellLayout->addWidget(m_spellEnabled, 0, 0, 1, 4);
    spellLayout->addWidget(m_spellIgnoreNumbers, 1, 0, 1, 4);
    spellLayout->addWidget(m_spellIgnoreUrls, 2, 0, 1, 4);
    spellLayout->addWidget(fieldLabel(optionsFormText("Dictionary:"), "lbSpellCheckeDict", m_dictionary, spell), 3, 0);
    // Row 3 holds label, list, warning and button side by side, and column 1 takes the spare width
    // so that the list grows and the other three do not.
    spellLayout->addWidget(m_dictionary, 3, 1);
    spellLayout->addWidget(m_dictionaryWarning, 3, 2);
    spellLayout->addWidget(more, 3, 3);
    spellLayout->setColumnStretch(1, 1);
    layout->addWidget(startup);
    layout->addWidget(m_showStatusBar);
    layout->addWidget(m_showScrollBars);
    layout->addWidget(spell);
    layout->addStretch(1);
    m_tabs->addTab(tab, QIcon(QStringLiteral(":/GUI/Icons/WindowIcon16.PNG")), optionsFormText("General"));
}

void COptionsDialogEx::buildViewTab() {
    auto *tab = named(new QWidget, "tbView");
    auto *layout = new QVBoxLayout(tab);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_topView = named(new CComboBoxEditor(tab), "cbDefTopmostView");
    m_bottomView = named(new CComboBoxEditor(tab), "cbDefBottomView");
    m_dateFormat = named(new CComboBoxEditor(tab), "cbDateFmt");
    // Kept in a member, unlike the other labels of this form, because loadControls disables it
    // together with the list when there is no document.
    m_dateFormatLabel = fieldLabel(optionsFormText("Date format:"), "lbDateFmt", m_dateFormat, tab);
    form->addRow(fieldLabel(optionsFormText("Default topmost view:"), "lbDefTopmostView", m_topView, tab), m_topView);
    form->addRow(fieldLabel(optionsFormText("Default bottom view:"), "lbDefBottomView", m_bottomView, tab),
                 m_bottomView);
    form->addRow(m_dateFormatLabel, m_dateFormat);
    m_currencyGroup = named(new QGroupBox(optionsFormText("Currency Options"), tab), "gbCurrOptions");
    auto *currency = new QFormLayout(m_currencyGroup);
    currency->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_currency = named(new QComboBox(m_currencyGroup), "cbCurrSymb");
    m_decimalDigits = named(new QSpinBox(m_currencyGroup), "spbCurrDecDigits");
    // setValue clamps to this range: a stored precision of 15 shows as 12, and OK then stores 12.
    m_decimalDigits->setRange(0, 12);
    currency->addRow(fieldLabel(optionsFormText("Currency:"), "lbCurrSymb", m_currency, m_currencyGroup), m_currency);
    currency->addRow(fieldLabel(optionsFormText("Decimal digits:"), "lbCurrDecDigits", m_decimalDigits, m_currencyGroup),
                     m_decimalDigits);
    m_showScheduleWarnings =
        named(new QCheckBox(optionsFormText("Show schedule warnings"), tab), "chxShowScheduleWarns");
    m_splitNewDocument = named(new QCheckBox(optionsFormText("Split new document"), tab), "chxSplitNewDocument");
    m_boldParents =
        named(new QCheckBox(optionsFormText("Use bold font for parent tasks"), tab), "chxBoldFontForParentTasks");
    m_showSummaryTask =
        named(new QCheckBox(optionsFormText("Show project summary task"), tab), "chxShowPrjSummaryTask");
    m_showCriticalPath = named(new QCheckBox(optionsFormText("Show critical path"), tab), "chxShowCriticalPath");
    m_markReadOnly = named(new QCheckBox(optionsFormText("Mark read-only table cells"), tab), "chxMarkReadOnlyFields");
    layout->addLayout(form);
    layout->addWidget(m_currencyGroup);
    for (QCheckBox *box : {m_showScheduleWarnings, m_splitNewDocument, m_boldParents, m_showSummaryTask,
                           m_showCriticalPath, m_markReadOnly})
        layout->addWidget(box);
    layout->addStretch(1);
    m_tabs->addTab(tab, QIcon(QStringLiteral(":/GUI/Icons/options_view.png")), optionsFormText("View"));
}

void COptionsDialogEx::buildCalendarTab() {
    // A member, so that loadControls can disable the whole page at once when there is no document.
    m_calendarTab = named(new QWidget, "tbCalendar");
    auto *layout = new QVBoxLayout(m_calendarTab);
    m_calendarGroup = named(new QGroupBox(optionsFormText("Calendar options"), m_calendarTab), "gbCalendarOptions");
    auto *grid = new QGridLayout(m_calendarGroup);
    m_defaultStart = named(new QTimeEdit(m_calendarGroup), "teDefStartTime");
    m_defaultEnd = named(new QTimeEdit(m_calendarGroup), "teDefEndTime");
    // The three spin boxes start with QSpinBox's default range of 0 to 99. loadControls raises the
    // minimum to 1 once there is a document.
    m_hoursPerDay = named(new QSpinBox(m_calendarGroup), "spbHoursPerDay");
    m_hoursPerWeek = named(new QSpinBox(m_calendarGroup), "spbHoursPerWeek");
    m_daysPerMonth = named(new QSpinBox(m_calendarGroup), "spbDaysPerMonth");
    m_projectCalendar = named(new QComboBox(m_calendarGroup), "cbProjectCalendar");
    auto *line1 = named(new QFrame(m_calendarGroup), "lnSeparatorCalendar1");
    auto *line2 = named(new QFrame(m_calendarGroup), "lnSeparatorCalendar2");
    for (QFrame *line : {line1, line2}) {
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
    }
    auto *hint = named(new QLabel(optionsFormText("These times are assigned to tasks when you enter a start or finish "
                                                  "date without specifying a time. If you change this setting, "
                                                  "consider matching the project calendar using the <b>Change Working "
                                                  "Time</b> command on the <b>Tools</b> menu."),
                                  m_calendarGroup),
                       "lbCalendarHint");
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Needed for the bold tags in the text, which plain text format would show literally.
    hint->setTextFormat(Qt::RichText);
    grid->addWidget(fieldLabel(optionsFormText("Default start time:"), "lbDefStartTime", m_defaultStart, m_calendarGroup),
                    0, 0);
    grid->addWidget(m_defaultStart, 0, 1);
    grid->addWidget(fieldLabel(optionsFormText("Default end time:"), "lbDefEndTime", m_defaultEnd, m_calendarGroup), 1,
                    0);
    grid->addWidget(m_defaultEnd, 1, 1);
    // The hint sits beside both time fields: it starts in row 0, column 2 and spans two rows.
    grid->addWidget(hint, 0, 2, 2, 1);
    grid->addWidget(line1, 2, 0, 1, 3);
    grid->addWidget(fieldLabel(optionsFormText("Hours per day:"), "lbHoursPerDay", m_hoursPerDay, m_calendarGroup), 3,
                    0);
    grid->addWidget(m_hoursPerDay, 3, 1);
    grid->addWidget(fieldLabel(optionsFormText("Hours per week:"), "lbHoursPerWeek", m_hoursPerWeek, m_calendarGroup),
                    4, 0);
    grid->addWidget(m_hoursPerWeek, 4, 1);
    grid->addWidget(fieldLabel(optionsFormText("Days per month:"), "lbDaysPerMonth", m_daysPerMonth, m_calendarGroup),
                    5, 0);
    grid->addWidget(m_daysPerMonth, 5, 1);
    grid->addWidget(line2, 6, 0, 1, 3);
    grid->addWidget(
        fieldLabel(optionsFormText("Project calendar:"), "lbProjectCalendar", m_projectCalendar, m_calendarGroup), 7, 0);
    grid->addWidget(m_projectCalendar, 7, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    layout->addWidget(m_calendarGroup);
    layout->addStretch(1);
    m_tabs->addTab(m_calendarTab, QIcon(QStringLiteral(":/GUI/Icons/menu_icon_calendar.png")),
                   optionsFormText("Calendar"));
}

void COptionsDialogEx::buildCalculationTab() {
    auto *tab = named(new QWidget, "tbCalcl");
    auto *layout = new QVBoxLayout(tab);
    auto *grid = new QGridLayout;
    m_accrual = named(new CComboBoxEditor(tab), "cbDefAccrue");
    m_criticalSlack = named(new QSpinBox(tab), "spbTaskCrSlack");
    grid->addWidget(fieldLabel(optionsFormText("Default fixed costs accrual:"), "lbDefAccrue", m_accrual, tab), 0, 0);
    grid->addWidget(m_accrual, 0, 1, 1, 2);
    grid->addWidget(fieldLabel(optionsFormText("Tasks are critical if slack is less than or equal to:"),
                               "lbTaskCrSlack1", m_criticalSlack, tab),
                    1, 0);
    grid->addWidget(m_criticalSlack, 1, 1);
    grid->addWidget(named(new QLabel(optionsFormText("days"), tab), "lbTaskCrSlack2"), 1, 2);
    m_multipleCriticalPaths = named(new QCheckBox(optionsFormText("Calculate multiple critical paths"), tab),
                                    "chxCalculateMultiCriticalPaths");
    auto *leveling = named(new QGroupBox(optionsFormText("Leveling Calculation"), tab), "groupBox");
    auto *levelingLayout = new QVBoxLayout(leveling);
    levelingLayout->addWidget(named(new QLabel(optionsFormText("Calculation mode:"), leveling), "label"));
    m_automaticLeveling = named(new QRadioButton(optionsFormText("Automatic"), leveling), "rbAutomaticLeveling");
    m_manualLeveling = named(new QRadioButton(optionsFormText("Manual"), leveling), "rbManualLeveling");
    m_infoLeveling =
        named(new QRadioButton(optionsFormText("Only show leveling warnings"), leveling), "rbInfoLeveling");
    m_noLeveling = named(new QRadioButton(optionsFormText("Turn off leveling"), leveling), "rbNoLeveling");
    // Gives the group a definite choice before loading. Without a document loadControls only
    // disables the buttons, so this one stays checked.
    m_noLeveling->setChecked(true);
    for (QRadioButton *button : {m_automaticLeveling, m_manualLeveling, m_infoLeveling, m_noLeveling})
        levelingLayout->addWidget(button);
    layout->addLayout(grid);
    layout->addWidget(m_multipleCriticalPaths);
    layout->addWidget(leveling);
    layout->addStretch(1);
    m_tabs->addTab(tab, QIcon(QStringLiteral(":/GUI/Icons/options_calculations.png")), optionsFormText("Calculation"));
}

// Fills every control from the settings, in an order that matters: a list gets its entries and is
// sorted before its current entry is looked up. Without a document the document's controls show
// defaults and are disabled, apart from the calendar fields, which keep their initial values on a
// disabled page.
void COptionsDialogEx::loadControls() {
    CGlobalConfig &global = CGlobalConfig::instance();
    IConfig *document = config();
    IProject *project = m_hasDocument ? m_document->GetProject() : nullptr;

    m_showStatusBar->setChecked(global.GetProperty(QStringLiteral("@show_status_bar"), true).toBool());
    m_showScrollBars->setChecked(global.GetProperty(QStringLiteral("@show_scroll_bars"), true).toBool());
    const int startup = global.GetProperty(QStringLiteral("@startup_action"), 0).toInt();
    // A stored number other than 0, 1 or 2 checks no button. writeValues then finds neither of its
    // two tested buttons checked and stores 0, the new document action.
    if (startup == 0)
        m_createNewDoc->setChecked(true);
    else if (startup == 1)
        m_loadLastDoc->setChecked(true);
    else if (startup == 2)
        m_none->setChecked(true);
    m_spellEnabled->setChecked(global.GetProperty(QStringLiteral("@spell_checker_enabled"), true).toBool());
    m_spellIgnoreNumbers->setChecked(
        global.GetProperty(QStringLiteral("@spell_checker_ignore_words_with_nums"), true).toBool());
    m_spellIgnoreUrls->setChecked(global.GetProperty(QStringLiteral("@spell_checker_ignore_urls"), true).toBool());

    setupDictionaryList();

    // The view lists.
    QMap<QString, QString> views;
    const CViewsDispatcher &dispatcher = CViewsDispatcher::instance();
    for (const QUuid &id : kOptionsViewKinds)
        views.insert(viewIdText(id), dispatcher.getViewName(id));
    // Both view settings pass through shownViewText first, so that a stored pane is looked up by
    // the identifier of its group.
    const QString top = shownViewText(
        global.GetProperty(QStringLiteral("@default_topmostview"), viewIdText(ViewId::GanttSheetViewGroup)).toString());
    const QString bottom = shownViewText(
        global.GetProperty(QStringLiteral("@default_bottomlessview"), viewIdText(ViewId::TaskDetailsForm)).toString());
    m_topView->setEditorData(makeTextComboBoxEditorData(views, top, QString()).value<CComboBoxEditorData>());
    m_bottomView->setEditorData(makeTextComboBoxEditorData(views, bottom, QString()).value<CComboBoxEditorData>());

    // Currencies, by name.
    const QVector<CurrencyEntry> &currencies = CCurrencyVector::instance().entries();
    // The item data is the position in the currency vector, which is also what the document
    // stores. Sorting by name moves the rows but not their data: entry 0 may end up in row 17, and
    // findData(0) still finds it.
    for (int i = 0; i < currencies.size(); ++i)
        m_currency->addItem(currencies[i].displayText, i);
    m_currency->model()->sort(0, Qt::AscendingOrder);

    // Date formats, each shown with the moment the dialog is built.
    const QDateTime now = QDateTime::currentDateTime();
    // Pattern as key, sample as shown text: on 5 March "dd.MM" appears as 05.03. The moment is
    // taken once, so all samples agree with each other.
    QMap<QString, QString> formats;
    for (const QString &format : dateFormats())
        formats.insert(format, now.toString(format));
    // The default passed here covers a missing setting; one that is stored but empty gets past it
    // and is caught by the check that follows.
    QString dateFormat =
        document ? document->GetProperty(QStringLiteral("date_time_format"), kDefaultDateFormat).toString()
                 : kDefaultDateFormat;
    // An empty text is no format: the views show the default one then, and so does the list.
    if (dateFormat.isEmpty())
        dateFormat = kDefaultDateFormat;
    m_dateFormat->setEditorData(makeTextComboBoxEditorData(formats, dateFormat, QString()).value<CComboBoxEditorData>());
    m_dateFormatLabel->setEnabled(m_hasDocument);
    m_dateFormat->setEnabled(m_hasDocument);

    // Levelling and calendars.
    if (document) {
        if (project) {
            for (auto [it, end] = project->GetCalendars(); it != end; ++it) {
                const ICalendar *calendar = *it;
                // Null entries and calendars other than base calendars are not offered. The id is
                // kept as item data, since the sort below separates row numbers from the project's
                // order.
                if (!calendar || !calendar->isBaseCalendar())
                    continue;
                const QString name = calendar->GetName().isEmpty() ? optionsText("unnamed calendar") : calendar->GetName();
                m_projectCalendar->addItem(name, calendar->getID().value());
            }
            m_projectCalendar->model()->sort(0, Qt::AscendingOrder);
        }
        const int mode = document->GetProperty(QStringLiteral("@leveling_calculation"), 3).toInt();
        // Any number outside 0 to 2, including the default 3, means that levelling is off, so
        // exactly one button ends up checked. writeValues maps the buttons back to the same
        // numbers.
        QRadioButton *chosen = mode == 0   ? m_automaticLeveling
                               : mode == 1 ? m_manualLeveling
                               : mode == 2 ? m_infoLeveling
                                           : m_noLeveling;
        chosen->setChecked(true);
    } else {
        for (QRadioButton *button : {m_automaticLeveling, m_manualLeveling, m_infoLeveling, m_noLeveling})
            button->setEnabled(false);
    }

    // The keys are the stored numbers, so they must not be renumbered; 3, prorated, is both the
    // default used here and the one Restore Defaults selects.
    QMap<int, QString> accruals;
    accruals.insert(1, QCoreApplication::translate("", "Start"));
    accruals.insert(2, QCoreApplication::translate("", "End"));
    accruals.insert(3, QCoreApplication::translate("", "Prorated"));
    m_accrual->setEditorData(
        makeComboBoxEditorData(accruals, global.GetProperty(QStringLiteral("@fixed_costs_accrual"), 3).toInt(), 1,
                               QString())
            .value<CComboBoxEditorData>());

    m_splitNewDocument->setChecked(global.GetProperty(QStringLiteral("@split_new_document"), false).toBool());
    m_showScheduleWarnings->setChecked(global.GetProperty(QStringLiteral("@show_schedule_warnings"), true).toBool());

    // Each box with its setting and default. The default serves twice: when the document lacks the
    // setting and when there is no document. It has to match the one writeValues passes for the
    // same name.
    const std::pair<QCheckBox *, std::pair<const char *, bool>> documentBoxes[] = {
        {m_showSummaryTask, {"show_summary_task", false}},
        {m_boldParents, {"bold_fnt_for_parent_tasks", true}},
        {m_markReadOnly, {"mark_readonly_fields", true}},
        {m_showCriticalPath, {"show_critical_path", false}},
    };
    for (const auto &[box, setting] : documentBoxes) {
        box->setEnabled(m_hasDocument);
        box->setChecked(document ? document->GetProperty(QLatin1String(setting.first), setting.second).toBool()
                                 : setting.second);
    }

    m_currencyGroup->setEnabled(m_hasDocument);
    const int currency = document ? document->GetProperty(QStringLiteral("current_project_currency"), 0).toInt() : 0;
    // findData gives -1 for a stored currency that is not in the list. The box then shows no
    // entry, and writeValues leaves the stored currency alone unless the user picks one.
    m_currency->setCurrentIndex(m_currency->findData(currency));
    m_decimalDigits->setValue(document ? document->GetProperty(QStringLiteral("@duration_precision"), 2).toInt() : 2);

    // Calendar tab: rates and durations divide by these three, so with a document they stay above 0.
    m_calendarTab->setEnabled(m_hasDocument);
    if (document) {
        m_calendarGroup->setTitle(optionsFormText("Calendar options") + optionsText(" for ") + m_document->GetName());
        if (project) {
            // As with the currency, a calendar that is not listed leaves the box without an entry,
            // and OK then does not change the project calendar.
            m_projectCalendar->setCurrentIndex(m_projectCalendar->findData(project->GetCalendarID().value()));
            m_defaultStart->setTime(project->GetDefaultStartTime());
            m_defaultEnd->setTime(project->GetDefaultEndTime());
        }
        // The minimum has to be raised before the values are set: a stored 0 is then clamped and
        // shows as 1, which OK writes back.
        for (QSpinBox *box : {m_hoursPerDay, m_hoursPerWeek, m_daysPerMonth})
            box->setMinimum(1);
        m_hoursPerDay->setValue(document->GetProperty(QStringLiteral("@hours_per_day"), 8).toInt());
        m_hoursPerWeek->setValue(document->GetProperty(QStringLiteral("@hours_per_week"), 40).toInt());
        m_daysPerMonth->setValue(document->GetProperty(QStringLiteral("@days_per_month"), 20).toInt());
    }

    m_criticalSlack->setValue(global.GetProperty(QStringLiteral("@critical_path_sensitivity"), 0).toInt());
    m_multipleCriticalPaths->setEnabled(m_hasDocument);
    m_multipleCriticalPaths->setChecked(
        document ? document->GetProperty(QStringLiteral("multiple_critical_path"), false).toBool() : false);

    m_tabs->setCurrentIndex(s_lastOptionsTab);
    // Done last, when the lists are filled and the texts set, because the size is fixed from the
    // layout's minimum at this moment.
    adjustSize();
    setFixedSize(minimumSizeHint());
}

void COptionsDialogEx::setupDictionaryList() {
    m_dictionaries = new CSpellDictionariesListMdl(this);
    // Read before the combo box gets its model: setModel selects the first enabled row, and
    // onDictionaryNdxChanged then records that row in the list as the current one. Read
    // afterwards, the user's dictionary could already be lost.
    const int current = m_dictionaries->currentRow();
    m_dictionaryProxy = new CComboboxProxyMdl(this);
    m_dictionaryProxy->setSourceModel(m_dictionaries);
    m_dictionary->setModel(m_dictionaryProxy);
    m_dictionary->setModelColumn(0);
    // currentRow counts rows of the source list, so it is applied before the sort; afterwards row
    // numbers of the source and of the combo box no longer agree. The combo box holds its entry by
    // a persistent index, which follows it to its sorted place.
    m_dictionary->setCurrentIndex(current);
    m_dictionaryProxy->sort(0, Qt::AscendingOrder);
    // Overrides what the slot did while the current entry was being set. The slot goes by
    // isVisible, which is false for a widget in a dialog not yet shown, so during construction it
    // enables the boxes whatever the check found. Here the state comes from the dictionary that is
    // loaded.
    setSpellCheckBoxesEnabled(CHunSpellChecker::instance().isDictionaryLoaded());
}

// Changes only whether the boxes can be clicked. Their ticks are kept, and writeValues stores them
// even while they are disabled.
void COptionsDialogEx::setSpellCheckBoxesEnabled(bool enabled) {
    for (QCheckBox *box : {m_spellEnabled, m_spellIgnoreNumbers, m_spellIgnoreUrls})
        box->setEnabled(enabled);
}

// Runs on every change of the combo box, by the user or by the code. It first passes the choice on
// to the source list and then checks whether the chosen dictionary can be used, which sets the
// warning, its tooltip and the three spelling boxes.
void COptionsDialogEx::onDictionaryNdxChanged(int index) {
    runReportingExceptions([&] {
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(m_dictionary->model());
        if (!proxy || !proxy->sourceModel())
            return;
        QAbstractItemModel *list = proxy->sourceModel();
        const QModelIndex first = list->index(0, 0);
        // The list keeps its current dictionary as a source row number under a role of its first
        // item, so item (0, 0) is used whichever dictionary is meant.
        const int current = first.data(CSpellDictionariesListMdl::CurrentDictionaryRole).toInt();
        // index is a row of the sorted proxy and must be translated: if source row 3 is shown in
        // row 0, choosing row 0 stores 3. Nothing is written when the list already names this row,
        // and no choice is stored as -1.
        if (proxy->mapFromSource(list->index(current, 0)).row() != index) {
            const int row = index < 0 ? -1 : proxy->mapToSource(proxy->index(index, 0)).row();
            list->setData(first, row, CSpellDictionariesListMdl::CurrentDictionaryRole);
        }
        QString error;
        bool usable = false;
        {
            // The inner block limits the guard to the check, which may take a while; the controls
            // are updated after the guard is gone.
            const CWaitCursorGuard wait(this);
            // With index -1 the proxy returns an invalid index, whose data is an empty variant, so
            // checkDictionary is given an empty path.
            const QString path = proxy->index(index, 1).data(CSpellDictionariesListMdl::DictionaryPathRole).toString();
            usable = CHunSpellChecker::instance().checkDictionary(path, &error);
        }
        m_dictionaryWarning->setVisible(!usable);
        m_dictionaryWarning->setToolTip(usable ? QString() : error);
        setSpellCheckBoxesEnabled(!m_dictionaryWarning->isVisible());
    });
}

// Opens the custom dictionaries dialog on the source list and afterwards brings the combo box in
// line with it. The dialog works on the same object that writeValues saves with saveList, not on a
// copy.
void COptionsDialogEx::onMoreDictionariesClicked() {
    runReportingExceptions([this] {
        auto *proxy = qobject_cast<QSortFilterProxyModel *>(m_dictionary->model());
        if (!proxy)
            return;
        {
            CSpellCustomDictionaries dialog(this, proxy->sourceModel());
            dialog.exec();
        }
        // The proxy is usually the one made in setupDictionaryList and offers refilter; for
        // another proxy the general invalidate sorts and filters again.
        if (m_dictionaryProxy == proxy)
            m_dictionaryProxy->refilter();
        else
            proxy->invalidate();
        // Filtering can remove the row that was current, which leaves the combo box without an
        // entry. The spelling boxes are then disabled and the list is opened so that the user can
        // choose another dictionary.
        const bool hasItem = m_dictionary->currentIndex() >= 0;
        setSpellCheckBoxesEnabled(hasItem);
        if (!hasItem)
            m_dictionary->showPopup();
    });
}

// Puts defaults into the controls and stores nothing, so Cancel still discards them. The values
// repeat the defaults of loadControls and have to be changed together with them. The dictionary,
// the levelling mode, the default start and end times and the project calendar are left as they
// are.
void COptionsDialogEx::onDialogBoxClicked(QAbstractButton *button) {
    runReportingExceptions([&] {
        // Of the three buttons just Restore Defaults has the reset role; OK and Cancel leave here.
        if (m_buttons->buttonRole(button) != QDialogButtonBox::ResetRole)
            return;
        m_showStatusBar->setChecked(true);
        m_showScrollBars->setChecked(true);
        m_createNewDoc->setChecked(true);
        // Boxes disabled for want of a usable dictionary keep their ticks, so a reset does not
        // change settings the user cannot reach at that moment.
        for (QCheckBox *box : {m_spellEnabled, m_spellIgnoreNumbers, m_spellIgnoreUrls})
            if (box->isEnabled())
                box->setChecked(true);
        selectEditorValue(m_topView, viewIdText(ViewId::GanttSheetViewGroup));
        selectEditorValue(m_bottomView, viewIdText(ViewId::TaskDetailsForm));
        m_showScheduleWarnings->setChecked(true);
        m_splitNewDocument->setChecked(false);
        selectEditorValue(m_accrual, 3);
        m_criticalSlack->setValue(0);
        // What follows belongs to the document. Without one these controls are disabled and
        // already show what loading gave them.
        if (!m_hasDocument)
            return;
        m_currency->setCurrentIndex(m_currency->findData(0));
        m_decimalDigits->setValue(2);
        m_showSummaryTask->setChecked(false);
        m_showCriticalPath->setChecked(false);
        m_boldParents->setChecked(true);
        m_markReadOnly->setChecked(true);
        selectEditorValue(m_dateFormat, kDefaultDateFormat);
        m_hoursPerDay->setValue(8);
        m_hoursPerWeek->setValue(40);
        m_daysPerMonth->setValue(20);
        m_multipleCriticalPaths->setChecked(false);
    });
}

QStringList COptionsDialogEx::dateFormats() {
    QStringList formats;
    for (const char *format : kOptionsDateFormats)
        formats << QString::fromLatin1(format);
    return formats;
}

void COptionsDialogEx::accept() {
    // The values are written before the dialog closes: a refused edit is shown and the dialog
    // stays open (what was written before the refusal stays written).
    if (runReportingExceptions([this] { writeValues(); }))
        QDialog::accept();
}

// Writes the program's settings first and the document's after them. An exception from any write
// leaves the rest unwritten and makes accept keep the dialog open; pressing OK again is harmless
// for the compared settings, as those already stored are found equal and skipped. Each changed
// document setting without the "@" prefix is an undo step of its own.
void COptionsDialogEx::writeValues() {
    writeGlobal(QStringLiteral("@show_status_bar"), m_showStatusBar->isChecked(), true);
    writeGlobal(QStringLiteral("@show_scroll_bars"), m_showScrollBars->isChecked(), true);
    // The same numbers loadControls reads: 0 for a new document, 1 for the last one, 2 for none. 0
    // also results when no button is checked.
    const int startup = m_loadLastDoc->isChecked() ? 1 : m_none->isChecked() ? 2 : 0;
    writeGlobal(QStringLiteral("@startup_action"), startup, 0);
    // Without a current entry the stored path is kept. The path comes from column 1 of the combo
    // box's model, in the same sorted row that is shown in column 0.
    if (m_dictionary->currentIndex() >= 0) {
        const QString path = m_dictionary->model()
                                 ->index(m_dictionary->currentIndex(), 1)
                                 .data(CSpellDictionariesListMdl::DictionaryPathRole)
                                 .toString();
        writeGlobal(QStringLiteral("@spell_checker_path"), path, QString());
    }
    m_dictionaries->saveList();
    writeGlobal(QStringLiteral("@spell_checker_enabled"), m_spellEnabled->isChecked(), true);
    writeGlobal(QStringLiteral("@spell_checker_ignore_words_with_nums"), m_spellIgnoreNumbers->isChecked(), true);
    writeGlobal(QStringLiteral("@spell_checker_ignore_urls"), m_spellIgnoreUrls->isChecked(), true);
    // An empty value means that no view is chosen in the editor; the stored view then stays, and
    // the same holds for the bottom view and, with an invalid value, for the accrual.
    const QString top = editorValue(m_topView).toString();
    if (!top.isEmpty())
        writeGlobal(QStringLiteral("@default_topmostview"), top, viewIdText(ViewId::GanttSheetViewGroup));
    const QString bottom = editorValue(m_bottomView).toString();
    if (!bottom.isEmpty())
        writeGlobal(QStringLiteral("@default_bottomlessview"), bottom, viewIdText(ViewId::TaskDetailsForm));
    writeGlobal(QStringLiteral("@show_schedule_warnings"), m_showScheduleWarnings->isChecked(), true);
    writeGlobal(QStringLiteral("@split_new_document"), m_splitNewDocument->isChecked(), false);
    const QVariant accrual = editorValue(m_accrual);
    if (accrual.isValid())
        writeGlobal(QStringLiteral("@fixed_costs_accrual"), accrual.toInt(), 3);
    writeGlobal(QStringLiteral("@critical_path_sensitivity"), m_criticalSlack->value(), 0);

    IConfig *document = config();
    if (!document)
        return;
    // The inverse of the choice in loadControls. The number goes to the program's settings on
    // every OK with a document, without a comparison with the stored one, and it is not undoable.
    const int leveling = m_automaticLeveling->isChecked() ? 0
                         : m_manualLeveling->isChecked()  ? 1
                         : m_infoLeveling->isChecked()    ? 2
                                                          : 3;
    CGlobalConfig::instance().SetProperty(QStringLiteral("@leveling_calculation"), leveling);
    if (m_currency->currentIndex() >= 0)
        writeDocument(m_document, document, QStringLiteral("current_project_currency"), m_currency->currentData().toInt(), 0,
                      tr("Edit Currency"));
    // Needs no undo text: the "@" prefix sends it down the branch of writeDocument that passes
    // none, as with the three working-time conversions below.
    writeDocument(m_document, document, QStringLiteral("@duration_precision"), m_decimalDigits->value(), 2);
    writeDocument(m_document, document, QStringLiteral("show_summary_task"), m_showSummaryTask->isChecked(), false,
                  tr("Edit Project Summary Task Display"));
    writeDocument(m_document, document, QStringLiteral("show_critical_path"), m_showCriticalPath->isChecked(), false,
                  tr("Edit Critical Path Display"));
    writeDocument(m_document, document, QStringLiteral("bold_fnt_for_parent_tasks"), m_boldParents->isChecked(), true,
                  tr("Edit Parent Task Font"));
    writeDocument(m_document, document, QStringLiteral("mark_readonly_fields"), m_markReadOnly->isChecked(), true,
                  tr("Edit Read-Only Cell Marks"));
    // An empty stored format is shown as the default one: keeping that is no change.
    const QString format = editorValue(m_dateFormat).toString();
    if (!format.isEmpty())
        writeDocument(m_document, document, QStringLiteral("date_time_format"), format, kDefaultDateFormat,
                      tr("Edit Date Format"));
    IProject *project = m_document->GetProject();
    if (project) {
        // Compared first, so that an OK without a change here does not call the project's setter;
        // the end time is treated alike.
        if (m_defaultStart->time() != project->GetDefaultStartTime())
            project->SetDefaultStartTime(m_defaultStart->time());
        if (m_defaultEnd->time() != project->GetDefaultEndTime())
            project->SetDefaultEndTime(m_defaultEnd->time());
    }
    writeDocument(m_document, document, QStringLiteral("@hours_per_day"), m_hoursPerDay->value(), 8);
    writeDocument(m_document, document, QStringLiteral("@hours_per_week"), m_hoursPerWeek->value(), 40);
    writeDocument(m_document, document, QStringLiteral("@days_per_month"), m_daysPerMonth->value(), 20);
    // No current entry means the project's calendar was not in the list or there are no calendars;
    // the project then keeps the one it has.
    if (project && m_projectCalendar->currentIndex() >= 0) {
        const DBOID calendar(m_projectCalendar->currentData().toInt());
        // Choosing the calendar already in use skips the whole block, so no actual dates are
        // recorded and no undo step appears.
        if (calendar != project->GetCalendarID()) {
            // One undo step: the dates of the work done written down first, so that it stays
            // where it was, then the calendars.
            CUndoStackTransaction transaction(m_document->GetUndoStack(), QStringLiteral("Edit Project Calendar"));
            transaction.run([&] {
                recordActualDates(project);
                project->SetProjectCalendar(calendar);
                // The "Unassigned" resource (identifier 1) follows the project calendar, when the
                // project has it and it has a calendar of its own.
                for (IResource *resource : project->GetResourcesList()) {
                    // Null entries are passed over, and the search ends at the first resource with
                    // identifier 1. If that resource has no calendar of its own, nothing is
                    // changed on it.
                    if (!resource || resource->GetID() != DBOID(1))
                        continue;
                    if (ICalendar *own = resource->GetCalendar())
                        own->setBaseCalendarID(calendar);
                    break;
                }
            });
            // Reached only when run has returned normally; an exception inside goes on to accept
            // and skips the commit.
            transaction.commit();
        }
    }
    // Comes after the calendar change as a separate undo step. When one OK changes both, the first
    // Undo takes back this setting and the second the calendar.
    writeDocument(m_document, document, QStringLiteral("multiple_critical_path"), m_multipleCriticalPaths->isChecked(),
                  false, tr("Edit Multiple Critical Paths"));
}
