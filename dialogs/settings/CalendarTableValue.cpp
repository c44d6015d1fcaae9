#include "dialogs/settings/CalendarTableValue.h"

#include "fields/EditorData.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QLocale>

#include <stdexcept>

QDate calendarCellDate(const QVariant &value)
{
    if (value.canConvert<CDateTimeEditData>() && value.metaType() == QMetaType::fromType<CDateTimeEditData>())
        return value.value<CDateTimeEditData>().dateTime.date();
    if (value.metaType() == QMetaType::fromType<QDate>())
        return value.toDate();
    if (value.metaType() == QMetaType::fromType<QDateTime>())
        return value.toDateTime().date();
    if (value.metaType() == QMetaType::fromType<QString>())
        return QDate::fromString(value.toString(), Qt::ISODate);
    return QDate();
}

bool calendarCellBlank(const QVariant &value, int column)
{
    if (column == 0)
        return value.toString().trimmed().isEmpty();
    return !calendarCellDate(value).isValid();
}

bool storeCalendarRecord(const std::function<void()> &store)
{
    try {
        store();
        return true;
    } catch (const std::logic_error &error) {
        showWarningMessage(QString::fromUtf8(error.what()));
    } catch (...) {
        showUnknownErrorMessage();
    }
    return false;
}

QString longExceptionQuestion(const QString &name, const QDate &start, const QDate &finish)
{
    if (!start.isValid() || !finish.isValid() || finish < start.addYears(1))
        return {};
    return QCoreApplication::translate("CExceptionsModel",
                                       "The exception \"%1\" would take in every date from %2 to %3, %4 days. "
                                       "Keep these dates?")
        .arg(name, QLocale().toString(start, QLocale::LongFormat), QLocale().toString(finish, QLocale::LongFormat))
        .arg(start.daysTo(finish) + 1);
}
