#pragma once
// CTypedDateEdit: a QDateEdit that also takes a whole date typed the way a person writes it
// ("24 Nov 2008" where the format is "dd.MM.yyyy"), read when the edit ends; a text it cannot
// read is refused in words and the date before it stays. Arrow keys edit the sections as ever.

#include "widgets/DateTyping.h"

#include <QDateEdit>

class CTypedDateEdit : public QDateEdit {
    Q_OBJECT
    // The date once a typed text has been read (what item delegates and forms read).
    Q_PROPERTY(QDate date READ typedDate WRITE setDate USER true)

public:
    explicit CTypedDateEdit(QWidget *parent = nullptr);
    explicit CTypedDateEdit(QDate date, QWidget *parent = nullptr);

    QDate typedDate() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    mutable CDateTyping m_typing;  // the whole date being typed
};
