#pragma once
// The one page of the spreadsheet wizard: the template choice (only "Microsoft Project Excel
// Template") and, for an import, the default working-day start and end times.

#include <QWizardPage>

class QLabel;
class QRadioButton;
class QTimeEdit;

class QPageExport : public QWizardPage {
    Q_OBJECT

public:
    explicit QPageExport(QWidget *parent = nullptr);

    // Export hides the two times; the question names the direction.
    void setImportMode(bool import);
    // True when the product's own template is chosen (never, with the page as built).
    bool ownTemplateSelected() const;
    // "hh:mm:ss"; "08:00:00" and "17:00:00" when the edit holds no valid time.
    QString startTime() const;
    QString endTime() const;

private:
    QLabel *m_label;
    QRadioButton *m_ownTemplate;
    QRadioButton *m_projectTemplate;
    QLabel *m_labelStart;
    QTimeEdit *m_start;
    QLabel *m_labelEnd;
    QTimeEdit *m_end;
};
