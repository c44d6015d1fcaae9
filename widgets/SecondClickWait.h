#pragma once
// CSecondClickWait: the wait a table keeps after a click on its selected cell before that cell's
// editor opens (a second click within the double-click time makes a double click instead). The
// table keeps the wait itself rather than leaving it to the item view, whose own wait lets no key
// open an editor and hands a key typed meanwhile to the keyboard search: "Ann" typed at once after
// the click became "nn", or nothing. Any other edit request (a key, a press, a double click) ends
// the wait, so a key opens the editor at once with that key in it.
//
// The table calls isClick() from its edit(), start() when its base opened no editor for the click,
// take() from its timerEvent() and stop() when its focus goes.

#include <QAbstractItemView>
#include <QBasicTimer>
#include <QPersistentModelIndex>

class QTimerEvent;

class CSecondClickWait {
public:
    using EditTrigger = QAbstractItemView::EditTrigger;

    // Records an edit request; false (and the wait ended) for any request but a click on the
    // selected cell, which the table passes on to its base as it is.
    bool isClick(EditTrigger trigger);
    // Starts the wait after a click on `index` that opened no editor yet; false when the click opens
    // none (the table does not edit on such clicks, the click ends a double click, the cell is not
    // editable, the cell was not the table's whole selection: a click on one cell of many selects
    // it alone). `table` receives the timer event.
    bool start(QAbstractItemView &table, const QModelIndex &index);
    // Whether `event` ends this wait.
    bool owns(const QTimerEvent *event) const;
    // Ends the wait and gives its cell (invalid when none waited).
    QModelIndex take();
    // Ends the wait: the click's editor is no longer wanted.
    void stop();

private:
    QBasicTimer m_timer;                    // running after a click on the selected cell
    QPersistentModelIndex m_cell;           // ... that cell
    EditTrigger m_last = QAbstractItemView::NoEditTriggers;      // the request recorded last
    EditTrigger m_previous = QAbstractItemView::NoEditTriggers;  // ... and the one before it
};
