/*
 * Translates between model values and the texts of edit fields, and builds widgets with the
 * settings those fields need. Durations and work pass through CBaseDurationParser in both
 * directions, while percentages are parsed here.
 */
#include "dialogs/objects/QuickEditFields.h"

#include "engine/IDocument.h"
#include "engine/IScheduleEngine.h"
#include "fields/DurationParser.h"
#include "model/ITask.h"
#include "model/TaskErrors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>

namespace quickedit {

QString taskDurationText(const ITask *task) { return CBaseDurationParser(task, false).toString(); }

QString workText(Duration work, EDurationType unit) {
    return CBaseDurationParser(work, DurationType(unit), false).toString();
}

QString dateText(const QDateTime &time) {
    if (!time.isValid())
        return {};
    // Qt's text date form, without the " GMT" a UTC value would add: model dates are wall clock.
    return QLocale::c().toString(time, QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
}

void checkDurationText(const QString &text) {
    CBaseDurationParser(text, false, DurationType(EDurationType::Day)).checkValid();
}

Duration readWork(const QString &text) {
    const CBaseDurationParser parser(text, false, DurationType(EDurationType::Day));
    parser.checkValid();
    return parser.getValue();
}

bool readPercent(const QString &text, int current, int *value) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    throwLogicErrorIf(!ok || number < 0 || number > 100,
                      QCoreApplication::translate("quickEditDialog", "Enter a whole number from 0 to 100 as percentage"));
    *value = number;
    return number != current;
}

void recalculate(IDocument *document) {
    // Without a document or an engine this does nothing.
    if (IScheduleEngine *engine = document ? document->GetScheduleEngine() : nullptr)
        engine->recalculate();
}

// UTC has no daylight saving changes, so no time of day is skipped or moved in the edit.
void makeWallClock(QDateTimeEdit *edit) { edit->setTimeSpec(Qt::UTC); }

QLabel *plainLabel(QWidget *parent, const char *objectName) {
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(objectName));
    // QLabel by default guesses the format from the text, so a task name that contains tags would
    // be rendered as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QDialogButtonBox *okCancelBox(QDialog *dialog, const char *context, Qt::Orientation orientation) {
    // The dialog is the parent and deletes the box.
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, orientation, dialog);
    box->setObjectName(QStringLiteral("buttonBox"));
    box->setStyleSheet(QCoreApplication::translate(context, "QDialogButtonBox { dialogbuttonbox-buttons-have-icons: 1; }"));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

}  // namespace quickedit
