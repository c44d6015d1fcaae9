#pragma once
// CDateTyping: lets a date editor take a whole date typed the way a person writes it. A
// QDateTimeEdit is edited section by section in its display format, so "24 Nov 2008" typed into
// a "dd.MM.yyyy" editor would keep only the day. The editor hands its key presses here; the
// printable text typed since the last navigation key is kept, and when the edit ends (Return,
// focus out, the value read) a text that reads as a whole date in the display format, the
// locale's short or long format, "d MMM yyyy" or ISO "yyyy-MM-dd" becomes the editor's value.
// Every form is read the way a date editor showing it reads its sections: a two-digit year lands
// in the century the field shows, and what a form leaves out (the year of "dd.MM", the date of
// "h:mm") keeps the value the field shows. A text the section editing took in full stays as the
// sections made it (arrow keys, a day typed into its section). Once a key does not fit the
// sections, the box shows the text as typed; a text that reads as no date is refused in words and
// the value before it comes back.

#include <QDateTime>
#include <QString>

class QDateTimeEdit;
class QKeyEvent;

class CDateTyping {
public:
    // Call before the editor handles the key: navigation keys end the typed text.
    void beforeKey(QDateTimeEdit &edit, const QKeyEvent &event);
    // Call after the editor handled the key: its printable text joins the typed text.
    void afterKey(QDateTimeEdit &edit, const QKeyEvent &event);
    // Starts afresh (focus in, a value set from outside).
    void reset();
    // Ends the typed text: a readable one becomes the value, an unreadable one that the sections
    // could not take is refused (a warning, the previous value back). False when refused.
    bool finish(QDateTimeEdit &edit);
    bool isTyping() const { return !m_typed.isEmpty(); }

    // The moment the text gives in one of the forms above, read against the value `base` a field
    // shows (its century, and its date or time where the form has none); invalid when it reads in
    // none of them. Date-only editors ignore the time.
    static QDateTime read(const QString &text, const QString &displayFormat, const QDateTime &base);

private:
    QString m_typed;            // printable text typed since the last navigation key
    bool m_refusedKey = false;  // a key of it changed nothing in the sections
    QDateTime m_before;         // the value when the typing began
    QString m_textBefore;       // the editor's text, cursor and selection before the key
    int m_cursorBefore = 0;
    QString m_selectedBefore;
};
