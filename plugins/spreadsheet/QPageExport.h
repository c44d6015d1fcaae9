#pragma once
// The one page of the spreadsheet wizard: the template choice (only "Microsoft Project Excel
// Template"), for an import the default working-day start and end times, and for an export what
// the workbook cannot carry.

#include <QStringList>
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
    // What the workbook cannot carry, a line each, shown on an export; nothing shown when empty.
    void setLosses(const QStringList &losses);
    QString lossesText() const;

private:
    QLabel *m_label;
    QRadioButton *m_ownTemplate;
    QRadioButton *m_projectTemplate;
    QLabel *m_labelStart;
    QTimeEdit *m_start;
    QLabel *m_labelEnd;
    QTimeEdit *m_end;
    QLabel *m_losses;
    bool m_import = false;
};
