#pragma once
// CDateTimeEdit: the date-time cell editor. Given a document and a working-time calendar it
// opens on the calendar's next working time when the date is a day off, and its calendar pop-up
// greys the days off and refuses them; it shows the document's "date_time_format". Dates are
// wall-clock values (UTC spec) and are never converted.

#include "storage/SqlTypes.h"
#include "views/sheet/editing/BaseEditorData.h"

#include <QDateTimeEdit>
#include <QVariant>

class CDateTimeEdit : public QDateTimeEdit, private CBaseEditorData {
    Q_OBJECT
    Q_PROPERTY(QVariant editorData READ editorData WRITE setEditorData USER true)

public:
    explicit CDateTimeEdit(QWidget *parent = nullptr);

    QVariant editorData() const { return dateTime(); }
    // A CDateTimeEditData with its document and calendar, or any value as a date-time.
    void setEditorData(const QVariant &value);

private slots:
    void onProjectModified(const ChangedTablesMap &tables);
    void onModelDataChanged();

private:
    QMetaObject::Connection m_engineConnection;  // the document's engine -> onProjectModified
};
