#pragma once
// CDateTimeEdit: the date-time cell editor. Given a document and a working-time calendar it
// opens on the calendar's next working time when the date is a day off, and its calendar pop-up
// greys the days off and refuses them; it shows the document's "date_time_format". Dates are
// wall-clock values (UTC spec) and are never converted.
//
// Forms write the editor data on every reload: the pop-up is made once and then only pointed at
// another calendar (or told that calendars changed), so a reload neither rebuilds it nor deletes a
// widget, which must not happen while the application installs a new style.
//
// A whole date typed the way a person writes it ("24 Nov 2008" into a "dd.MM.yyyy" cell) is read
// when the edit ends (CDateTyping); section editing with the arrow keys stays. A box whose text the
// keys deleted, or into which "NA" was typed, gives no date: the cell is cleared.
//
// The pop-up opens on the day the box shows, and a day picked there keeps the time of day shown.
// A box showing no date ("N/A", its minimum) opens its pop-up on the day of the moment its owner
// proposes (setNoDateProposal; today without one), and a day picked there takes that moment's time
// of day (without one: the start of the working day on the editor's calendar, else 00:00). A click
// on a part of the date selects that part, so that digits typed replace it.

#include "model/DBOID.h"
#include "storage/SqlTypes.h"
#include "views/sheet/editing/BaseEditorData.h"
#include "widgets/DateTyping.h"

#include <QDateTimeEdit>
#include <QPointer>
#include <QVariant>

class CExtendedCalendarWidget;
class ICalendar;
class IDocument;

class CDateTimeEdit : public QDateTimeEdit, private CBaseEditorData {
    Q_OBJECT
    Q_PROPERTY(QVariant editorData READ editorData WRITE setEditorData USER true)

public:
    explicit CDateTimeEdit(QWidget *parent = nullptr);

    // The value, once a whole date typed into the editor has been read; an empty text when the
    // keys left the box without a date (its text deleted, or "NA" typed).
    QVariant editorData() const;
    // A CDateTimeEditData with its document and calendar, or any value as a date-time.
    void setEditorData(const QVariant &value);
    // The moment a box showing no date proposes in its pop-up (null: today, see above).
    void setNoDateProposal(const QDateTime &moment) { m_noDateProposal = moment; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private slots:
    void onProjectModified(const ChangedTablesMap &tables);
    void onModelDataChanged();

private:
    // Whether keys pressed since the value was loaded left the box with no date: its text holds
    // no letter or digit, or reads "NA" (or the text the editor shows for no date).
    bool clearedByKeys() const;
    // The calendar the editor follows; null when none or the project does not know it.
    ICalendar *calendar() const;
    // Points the pop-up at the editor's calendar, making it the first time the editor has a
    // pop-up with date sections. While a style is installed an existing pop-up of another kind is
    // kept (replacing it deletes it) until the next load.
    void showCalendarInPopup();
    // Watches the pop-up calendar (once per calendar widget): it opens on the day shown, or the
    // proposed one for a box without a date.
    void watchPopup();
    // The box shows no date: its minimum, shown as the special text.
    bool showsNoDate() const;
    // A day picked in the pop-up of a box that showed no date: the proposed time of day.
    void onPopupDatePicked();

    QMetaObject::Connection m_engineConnection;  // the document's engine -> onProjectModified
    IDocument *m_document = nullptr;             // the document of the calendar; not owned
    DBOID m_calendarId;                          // invalid: no calendar
    QPointer<CExtendedCalendarWidget> m_popup;   // the installed pop-up calendar; Qt's pop-up frame owns it
    mutable CDateTyping m_typing;                // the whole date being typed, read when the edit ends
    bool m_keyed = false;                        // a key other than Return was pressed since the value was loaded
    bool m_cleared = false;                      // the edit ended (Return, focus out) on a cleared box
    QDateTime m_noDateProposal;                  // what a box without a date proposes; null: today
    QTime m_pickTime;                            // the time of day a day picked from no date takes
    bool m_pickingFromNoDate = false;            // the pop-up opened on a box without a date
    QPointer<QObject> m_watchedPopup;            // the calendar widget watched by watchPopup
};
