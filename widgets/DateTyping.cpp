#include "widgets/DateTyping.h"

#include "ui/DelayedCall.h"
#include "ui/MessageBox.h"
#include "widgets/EditorTouchWatch.h"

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

// The numbers written in a text, in order.
QList<qlonglong> numbersOf(const QString &text) {
    static const QRegularExpression number(QStringLiteral("\\d+"));
    QList<qlonglong> numbers;
    for (auto it = number.globalMatch(text); it.hasNext();)
        numbers << it.next().captured().toLongLong();
    return numbers;
}

// The section editor's own reading of a whole text in one form: a QDateTimeEdit showing `base` in
// that form and locale takes the text as its sections would, so a two-digit year lands in the
// century `base` shows and sections the form lacks keep the values of `base`. A text the sections
// hold as unfinished counts when the editor's own completion (as when the edit ends) makes it whole
// ("5.1.2008" in "dd.MM.yyyy") without changing a number. Invalid when the form does not take the
// whole text as it is written.
class CSectionReading : public QDateTimeEdit {
public:
    CSectionReading() { setTimeSpec(Qt::UTC); }

    QDateTime read(const QString &text, const QString &format, const QLocale &locale, const QDateTime &base) {
        setLocale(locale);
        // The value first: a form without date sections keeps the date shown as it is set.
        setDateTime(base);
        setDisplayFormat(format);
        if (displayFormat() != format)
            return {};
        setDateTime(base);
        QString input = text;
        int position = int(input.size());
        QValidator::State state = validate(input, position);
        if (state == QValidator::Intermediate) {
            fixup(input);
            position = int(input.size());
            state = validate(input, position);
        }
        if (state != QValidator::Acceptable)
            return {};
        const QDateTime moment = dateTimeFromText(input);
        if (!moment.isValid())
            return {};
        // The reading may write out what was typed ("5" as "05"), never change a number: "31.02."
        // is no date, not the 29th. Only a weekday named with the date may move the date to it.
        if (!format.contains(QLatin1String("ddd")) && numbersOf(locale.toString(moment, format)) != numbersOf(text))
            return {};
        return QDateTime(moment.date(), moment.time(), Qt::UTC);
    }
};

// The date sections of a display format, or its time sections, with the separators between them.
QString dateTypingPart(const QString &displayFormat, bool time) {
    static const QRegularExpression timeSection(QStringLiteral("[hHmsaAzt]"));
    const qsizetype timeAt = displayFormat.indexOf(timeSection);
    if (timeAt < 0)
        return time ? QString() : displayFormat.trimmed();
    return (time ? displayFormat.mid(timeAt) : displayFormat.left(timeAt)).trimmed();
}

// A form with a two-digit year also read with the year written out ("24.11.2008" where "dd.MM.yy"
// shows); empty when the form has no two-digit year.
QString withYearWrittenOut(const QString &format) {
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    if (!format.contains(twoDigitYear))
        return {};
    QString widened = format;
    widened.replace(twoDigitYear, QStringLiteral("yyyy"));
    return widened;
}

}  // namespace

QDateTime CDateTyping::read(const QString &typed, const QString &displayFormat, const QDateTime &base) {
    const QString text = typed.simplified();
    if (text.isEmpty())
        return {};
    const QLocale locale;
    const QDateTime shown = base.isValid() ? QDateTime(base.date(), base.time(), Qt::UTC)
                                           : QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC);
    // The display format first, read as its sections read it; then its date alone (keeping the
    // time of day shown) and its time alone (keeping the date shown); then the general forms: the
    // locale's short and long dates, "d MMM yyyy" and ISO, the locale's date-time forms and each
    // date with a time, with or without seconds ("15.12.2026 17:00"). Every form is read by the
    // section editor with the value shown, so a general form gives what a field showing it would.
    const QString datePart = dateTypingPart(displayFormat, false);
    const QString timePart = dateTypingPart(displayFormat, true);
    QStringList dates = {datePart, withYearWrittenOut(datePart), locale.dateFormat(QLocale::ShortFormat),
                         locale.dateFormat(QLocale::LongFormat), QStringLiteral("d MMM yyyy"),
                         QStringLiteral("yyyy-MM-dd")};
    QStringList forms = {displayFormat, withYearWrittenOut(displayFormat)};
    if (!datePart.isEmpty() && !timePart.isEmpty())
        forms << datePart << timePart;
    forms << dates.mid(1) << locale.dateTimeFormat(QLocale::ShortFormat) << locale.dateTimeFormat(QLocale::LongFormat);
    for (const QString &date : std::as_const(dates))
        if (!date.isEmpty())
            forms << date + QStringLiteral(" h:mm:ss") << date + QStringLiteral(" h:mm");
    forms.removeAll(QString());
    forms.removeDuplicates();
    // A time-zone section is left out: dates here are wall-clock values, and the section editor
    // does not read such a section reliably.
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    forms.removeIf([](const QString &format) { return QString(format).remove(quoted).contains(QLatin1Char('t')); });

    const QList<QLocale> locales =
        locale.language() == QLocale::C ? QList<QLocale>{locale} : QList<QLocale>{locale, QLocale::c()};
    for (const QString &format : std::as_const(forms))
        for (const QLocale &names : locales) {
            // An editor of its own for each reading: a form without date sections pins the dates
            // an editor takes to the one it shows.
            CSectionReading reading;
            if (const QDateTime moment = reading.read(text, format, names, shown); moment.isValid())
                return moment;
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
    // A key after a refusal edits the value again.
    CEditorTouchWatch::markTypingRefused(&edit, false);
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
    // Until refused below, what was typed is the editor's to write.
    CEditorTouchWatch::markTypingRefused(&edit, false);
    const QString typed = m_typed;
    const bool refusedKey = m_refusedKey;
    const QDateTime before = m_before;
    reset();
    // The time of day the editor showed before the keys went into its sections.
    // Read as the sections read the display format first, so wherever they took the whole text the
    // reading is theirs.
    const QDateTime moment = read(typed, edit.displayFormat(), before.isValid() ? before : edit.dateTime());
    const bool inRange =
        moment.isValid() && moment.date() >= edit.minimumDate() && moment.date() <= edit.maximumDate();
    if (inRange) {
        QDateTime value = moment;
        if (edit.dateTime().timeSpec() != Qt::UTC)
            value = QDateTime(moment.date(), moment.time(), edit.dateTime().timeSpec());
        edit.setDateTime(value);
        return true;
    }
    if (!refusedKey) {
        // The sections took every key ("25" into the day): that is the value.
        return true;
    }
    if (before.isValid())
        edit.setDateTime(before);
    CEditorTouchWatch::markTypingRefused(&edit, true);
    const QString text =
        moment.isValid()
            ? dateTypingTr("\"%1\" is outside the dates this field takes (%2 to %3).")
                  .arg(typed.simplified(), QLocale().toString(edit.minimumDate(), QLocale::ShortFormat),
                       QLocale().toString(edit.maximumDate(), QLocale::ShortFormat))
            : dateTypingTr("\"%1\" is not a date that can be read here. Type a date as %2, as %3 or as %4.")
                  .arg(typed.simplified(), edit.dateTime().toString(edit.displayFormat()),
                       edit.date().toString(QStringLiteral("d MMM yyyy")), edit.date().toString(QStringLiteral("yyyy-MM-dd")));
    // Said once the current event is over: the refusal may come while focus moves.
    if (!postDelayedCall([text] { showWarningMessage(text); }))
        showWarningMessage(text);
    return false;
}
