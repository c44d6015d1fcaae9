#pragma once
// CGoToDialog: the small modal Go To dialog. The user types an ID (the number of the sheets' ID
// column) and, in date mode, picks a date; OK announces them (IdSelected first, then
// DateSelected) and leaves scrolling and selecting to the receivers. IdSelected comes only for a
// whole number above 0; DateSelected only when the date field finished an edit. Cancel announces
// nothing. Without date mode the date field and its label are disabled.

#include "widgets/KvtModalDialog.h"

#include <QDate>

class QDateEdit;
class QLineEdit;

class CGoToDialog : public CKvtModalDialog {
    Q_OBJECT

public:
    // today: the date the date field starts on in date mode (the program's today, which the caller
    // takes from its clock).
    CGoToDialog(QWidget *parent, bool dateMode, const QDate &today);

signals:
    void IdSelected(int id);
    void DateSelected(QDate date);

public slots:
    void accept() override;
    void onIdEdited(const QString &text);
    void dateEdited();

private:
    int m_identifier = 0;
    bool m_dateMode;
    bool m_dateEdited = false;
    QLineEdit *m_id = nullptr;
    QDateEdit *m_date = nullptr;
};
