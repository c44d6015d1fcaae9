/*
 * Gives the text of values that belong to the project or the moment rather than to one task or
 * resource. projectValueText answers in order of what each value needs: first constants, then the
 * document's name, then the current time, which needs a configuration, and last the values that
 * need a project. Whatever is missing on the way gives an empty text.
 */
#include "fields/FieldKinds.h"
#include "fields/IFieldDocument.h"
#include "fields/TaskFieldText.h"
#include "model/ICalendar.h"
#include "model/IProject.h"
#include "storage/IConfig.h"

#include <QDateTime>

#include <algorithm>
#include <stdexcept>

namespace {

QString timeText(const QTime &time, bool raw) {
    return raw ? QString::number(secondsSinceMidnight(time)) : time.toString(Qt::TextDate);
}

// The name shown is that of the base calendar the project calendar refers to, not the project
// calendar's own. A missing calendar at either step gives an empty text.
QString projectCalendarName(const IProject &project) {
    const ICalendar *calendar = project.GetProjectCalendar();
    if (!calendar)
        return {};
    const ICalendar *base = project.GetCalendar(calendar->baseCalendarID());
    return base ? base->GetName() : QString();
}

QString currentDateText(IFieldDocument *document, const QVariant *option, bool raw) {
    IConfig *config = document->GetConfig();
    if (!config)
        return {};
    const QDateTime now = QDateTime::currentDateTime();
    if (raw)
        return now.toString(Qt::TextDate);
    // A text option replaces the configured format; an option of another type, or an invalid one,
    // leaves the configuration in charge. The raw form has already returned above and uses
    // neither.
    const QString format = option->typeId() == QMetaType::QString
                               ? option->toString()
                               : config->GetProperty(QStringLiteral("date_time_format"),
                                                     QStringLiteral("dd.MM.yyyy h:mm:ss"))
                                     .toString();
    return now.toString(format);
}

}  // namespace

QString projectValueText(e_ColumnType field, IFieldDocument *document, bool hideUnset, const QVariant *option,
                         bool raw) {
    // Stands in for a missing option, so that the code below can read through the pointer without
    // testing it.
    const QVariant none;
    if (!option)
        option = &none;
    switch (field) {
    // These two come before the document check, so they are answered even for a null document.
    case 0x7001:
        return QString::number(1440);
    case 0x7002:
        return QString::number(10080);
    default:
        break;
    }
    if (!document || field == 0x6000)
        return {};
    if (field == 0x6008)
        return document->GetName();
    if (field == 0x7000)
        return currentDateText(document, option, raw);
    const IProject *project = document->GetProject();
    if (!project)
        return {};
    switch (field) {
    case 0x6001:
        return timeText(project->GetDefaultStartTime(), raw);
    case 0x6002:
        return timeText(project->GetDefaultEndTime(), raw);
    case 0x6003:
    case 0x6004:
        // The task with id 1 is the project summary task; its fields 22 and 23 supply the text, so
        // it is formatted as in a task cell.
        try {
            return taskFieldText(field == 0x6003 ? 22 : 23, project->GetTask(DBOID(1)), document, hideUnset,
                                 option, raw);
        } catch (const std::logic_error &) {
            return {};  // no project summary task
        }
    // Less the placeholder resource and the project summary task; never below zero.
    case 0x6005:
        // A list of 5 resources reads 4. For an empty list the signed comparison turns -1 into 0.
        return QString::number(std::max<qsizetype>(0, project->GetResourcesList().size() - 1));
    case 0x6006:
        return QString::number(std::max<qsizetype>(0, project->GetTasksList().size() - 1));
    case 0x6007:
        return projectCalendarName(*project);
    default:
        return {};
    }
}
