#pragma once
// COptionsDialogEx: the Options dialog (General, View, Calendar and Calculation tabs). It edits
// the global settings and, with a document, that document's settings and its project's default
// times and calendar. Every control is loaded when the dialog is built; OK writes each value that
// differs from what is stored at that moment (the dictionary list and the levelling mode always),
// in a fixed order, before the dialog closes: a refused project edit keeps the dialog open.
// Cancel writes nothing. The shown tab is remembered for the next dialog of the run.

#include "widgets/KvtModalDialog.h"

#include <QStringList>

class CComboBoxEditor;
class CComboboxProxyMdl;
class CSpellDictionariesListMdl;
class IConfig;
class IDocument;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QVBoxLayout;
class QWidget;

class COptionsDialogEx : public CKvtModalDialog {
    Q_OBJECT

public:
    // document: the active document window's, null when there is none.
    COptionsDialogEx(QWidget *parent, IDocument *document);
    ~COptionsDialogEx() override;

    void accept() override;

    // The date formats the dialog offers for the document's "date_time_format".
    static QStringList dateFormats();

private slots:
    void onDialogBoxClicked(QAbstractButton *button);
    void onMoreDictionariesClicked();
    void onDictionaryNdxChanged(int index);

private:
    void buildGeneralTab();
    void buildViewTab();
    void buildCalendarTab();
    void buildCalculationTab();
    void loadControls();
    void setupDictionaryList();
    void setSpellCheckBoxesEnabled(bool enabled);
    // The writes of OK, in order.
    void writeValues();
    IConfig *config() const;

    IDocument *m_document;  // null: no document
    bool m_hasDocument = false;
    CSpellDictionariesListMdl *m_dictionaries = nullptr;
    CComboboxProxyMdl *m_dictionaryProxy = nullptr;

    QTabWidget *m_tabs = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    // General
    QRadioButton *m_createNewDoc = nullptr;
    QRadioButton *m_loadLastDoc = nullptr;
    QRadioButton *m_none = nullptr;
    QCheckBox *m_showStatusBar = nullptr;
    QCheckBox *m_showScrollBars = nullptr;
    QCheckBox *m_spellEnabled = nullptr;
    QCheckBox *m_spellIgnoreNumbers = nullptr;
    QCheckBox *m_spellIgnoreUrls = nullptr;
    QComboBox *m_dictionary = nullptr;
    QLabel *m_dictionaryWarning = nullptr;
    // View
    CComboBoxEditor *m_topView = nullptr;
    CComboBoxEditor *m_bottomView = nullptr;
    QLabel *m_dateFormatLabel = nullptr;
    CComboBoxEditor *m_dateFormat = nullptr;
    QGroupBox *m_currencyGroup = nullptr;
    QComboBox *m_currency = nullptr;
    QSpinBox *m_decimalDigits = nullptr;
    QCheckBox *m_showScheduleWarnings = nullptr;
    QCheckBox *m_splitNewDocument = nullptr;
    QCheckBox *m_boldParents = nullptr;
    QCheckBox *m_showSummaryTask = nullptr;
    QCheckBox *m_showCriticalPath = nullptr;
    QCheckBox *m_markReadOnly = nullptr;
    // Calendar
    QWidget *m_calendarTab = nullptr;
    QGroupBox *m_calendarGroup = nullptr;
    QTimeEdit *m_defaultStart = nullptr;
    QTimeEdit *m_defaultEnd = nullptr;
    QSpinBox *m_hoursPerDay = nullptr;
    QSpinBox *m_hoursPerWeek = nullptr;
    QSpinBox *m_daysPerMonth = nullptr;
    QComboBox *m_projectCalendar = nullptr;
    // Calculation
    CComboBoxEditor *m_accrual = nullptr;
    QSpinBox *m_criticalSlack = nullptr;
    QCheckBox *m_multipleCriticalPaths = nullptr;
    QRadioButton *m_automaticLeveling = nullptr;
    QRadioButton *m_manualLeveling = nullptr;
    QRadioButton *m_infoLeveling = nullptr;
    QRadioButton *m_noLeveling = nullptr;
};
