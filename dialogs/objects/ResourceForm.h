#pragma once
// CResourceForm: name, initials, maximum units, standard and overtime rates, cost per use, cost
// accrual, base calendar, group and code of a resource with Previous and Next, above the grid of
// its tasks. A material resource has no maximum units, overtime rate or base calendar. Rates,
// cost per use and maximum units that are not numbers are refused with "You have entered invalid
// " and the field's name; the form stays in edit mode. A change of the calendars refills the
// base-calendar list, and the form enters edit mode when the chosen calendar went away.

#include "dialogs/objects/BaseResourceForm.h"

class CComboBoxEditor;
class CKvtSpellCheckingLineEdit;
class CLineEditEditor;
class CSpinBoxEditor;
class QLabel;

class CResourceForm : public CBaseResourceForm {
    Q_OBJECT

public:
    explicit CResourceForm(QWidget *parent = nullptr);

    const QUuid &getViewClassId() override;
    const QString &settingsKey() override;
    QPushButton *previousButton() override { return m_previous; }
    QPushButton *nextButton() override { return m_next; }
    QLineEdit *nameEdit() override;

    void initView(IMainFrame *frame, IDocument *document) override;
    void onTablesChanged(const ChangedTablesMap &changes) override;
    void loadObject(int number) override;
    void applyObject(int number) override;
    void connectChangeSignals() override;
    void disconnectChangeSignals() override;
    void updateEditability(bool locked, int number) override;

    // Refills the base-calendar list from the project's base calendars, keeping the choice.
    void fillBaseCalendars();

protected:
    std::shared_ptr<CBaseResourceFormsViewTasks> createGridView() override;

private:
    void changeSignals(bool on);
    // The rate labels name the currency and the unit the shown rates are held in.
    void setRateLabels(int period);

    QVBoxLayout *m_vertical = nullptr;
    QLabel *m_nameLabel = nullptr, *m_initialsLabel = nullptr, *m_maxUnitsLabel = nullptr, *m_stdRateLabel = nullptr,
           *m_perUseLabel = nullptr, *m_ovtRateLabel = nullptr, *m_accrueLabel = nullptr, *m_calendarLabel = nullptr,
           *m_groupLabel = nullptr, *m_codeLabel = nullptr;
    CKvtSpellCheckingLineEdit *m_name = nullptr;
    CLineEditEditor *m_initials = nullptr, *m_stdRate = nullptr, *m_perUse = nullptr, *m_ovtRate = nullptr,
                    *m_group = nullptr, *m_code = nullptr;
    CSpinBoxEditor *m_maxUnits = nullptr;
    CComboBoxEditor *m_accrueAt = nullptr, *m_baseCalendar = nullptr;
    QPushButton *m_previous = nullptr, *m_next = nullptr;
};
