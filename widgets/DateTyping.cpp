#include "widgets/DateTyping.h"

#include "ui/DelayedCall.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace {

QString dateTypingTr(const char *text) { return QCoreApplication::translate("CDateTyping", text); }

QLineEdit *dateTypingLine(QDateTimeEdit &edit) { return edit.findChild<QLineEdit *>(); }

// Keys that move between sections or step a value: the typed text ends with them.
bool endsDateTyping(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

bool isDateTypingText(const QKeyEvent &event) {
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

QDateTime CDateTyping::read(const QString &typed, const QString &displayFormat, const QDateTime &base) {
    const QString text = typed.simplified();
    if (text.isEmpty())
        return {};
    const QLocale locale;
    const QTime time = base.isValid() ? base.time() : QTime(0, 0);
    // Dates alone first (they keep the time of day shown): the date part of the display format,
    // the locale's short and long dates, "d MMM yyyy" and ISO; then the display format, the
    // locale's date-time forms and each of those dates with a time. Each must take the whole text.
    const qsizetype timeAt = displayFormat.indexOf(QRegularExpression(QStringLiteral("[hHmsaAzt]")));
    const QString datePart = displayFormat.left(timeAt < 0 ? displayFormat.size() : timeAt).trimmed();
    const QStringList dates = {datePart, locale.dateFormat(QLocale::ShortFormat), locale.dateFormat(QLocale::LongFormat),
                               QStringLiteral("d MMM yyyy"), QStringLiteral("yyyy-MM-dd")};
    for (const QString &format : dates) {
        if (format.isEmpty())
            continue;
        QDate day = locale.toDate(text, format);
        if (!day.isValid())
            day = QDate::fromString(text, format);
        if (day.isValid())
            return QDateTime(day, time, Qt::UTC);
    }
    // A time may follow any of those dates, with or without its seconds ("15.12.2026 17:00").
    QStringList withTime = {displayFormat, locale.dateTimeFormat(QLocale::ShortFormat),
                            locale.dateTimeFormat(QLocale::LongFormat)};
    for (const QString &format : dates)
        if (!format.isEmpty())
            withTime << format + QStringLiteral(" h:mm:ss") << format + QStringLiteral(" h:mm");
    for (const QString &format : withTime) {
        if (format.isEmpty())
            continue;
        QDateTime moment = locale.toDateTime(text, format);
        if (!moment.isValid())
            moment = QDateTime::fromString(text, format);
        if (moment.isValid())
            return QDateTime(moment.date(), moment.time(), Qt::UTC);
    }
    return {};
}

void CDateTyping::reset() {
    m_typed.clear();
    m_refusedKey = false;
    m_before = QDateTime();
}

void CDateTyping::beforeKey(QDateTimeEdit &edit, const QKeyEvent &event) {
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) {
        finish(edit);
        return;
    }
    if (endsDateTyping(event.key())) {
        // Arrow keys edit the sections: whatever was typed stays as the sections took it.
        reset();
        return;
    }
    if (event.key() == Qt::Key_Backspace) {
        // Once the box shows the typed text, Backspace takes its last character back.
        m_typed.chop(1);
        return;
    }
    if (!isDateTypingText(event))
        return;
    if (m_typed.isEmpty())
        m_before = edit.dateTime();
    QLineEdit *line = dateTypingLine(edit);
    m_textBefore = line ? line->text() : QString();
    m_cursorBefore = line ? line->cursorPosition() : 0;
    m_selectedBefore = line ? line->selectedText() : QString();
}

void CDateTyping::afterKey(QDateTimeEdit &edit, const QKeyEvent &event) {
    QLineEdit *line = dateTypingLine(edit);
    if (event.key() == Qt::Key_Backspace && m_refusedKey) {
        if (line)
            line->setText(m_typed);
        return;
    }
    if (!isDateTypingText(event) || event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return;
    m_typed += event.text();
    // A key the sections did not take leaves text, cursor and selection as they were.
    if (line && line->text() == m_textBefore && line->cursorPosition() == m_cursorBefore &&
        line->selectedText() == m_selectedBefore)
        m_refusedKey = true;
    // Once the sections no longer follow, the box shows what was typed, as it was typed.
    if (m_refusedKey && line)
        line->setText(m_typed);
}

bool CDateTyping::finish(QDateTimeEdit &edit) {
    if (m_typed.isEmpty())
        return true;
    const QString typed = m_typed;
    const bool refusedKey = m_refusedKey;
    const QDateTime before = m_before;
    reset();
    // The time of day the editor showed before the keys went into its sections.
    const QDateTime moment = read(typed, edit.displayFormat(), before.isValid() ? before : edit.dateTime());
    if (moment.isValid()) {
        QDateTime value = moment;
        if (edit.dateTime().timeSpec() != Qt::UTC)
            value = QDateTime(moment.date(), moment.time(), edit.dateTime().timeSpec());
        if (moment.date() >= edit.minimumDate() && moment.date() <= edit.maximumDate()) {
            edit.setDateTime(value);
            return true;
        }
    } else if (!refusedKey) {
        // The sections took every key ("25" into the day): that is the value.
        return true;
    }
    if (before.isValid())
        edit.setDateTime(before);
    const QString text =
        moment.isValid()
            ? dateTypingTr("\"%1\" is outside the dates this field takes (%2 to %3).")
                  .arg(typed.simplified(), QLocale().toString(edit.minimumDate(), QLocale::ShortFormat),
                       QLocale().toString(edit.maximumDate(), QLocale::ShortFormat))
            : dateTypingTr("\"%1\" is not a date that can be read here. Type a date as %2, as %3 or as %4.")
                  .arg(typed.simplified(), edit.date().toString(edit.displayFormat()),
                       edit.date().toString(QStringLiteral("d MMM yyyy")), edit.date().toString(QStringLiteral("yyyy-MM-dd")));
    // Said once the current event is over: the refusal may come while focus moves.
    if (!postDelayedCall([text] { showWarningMessage(text); }))
        showWarningMessage(text);
    return false;
}
