#pragma once
// CStatisticDlg: the Project Statistic dialog. It shows the project summary task of a document
// once, when it is made: current, baseline and variance dates, duration, work and cost as current,
// baseline, actual and remaining values, and the percentages complete. It changes nothing.
//
//   CStatisticDlg dialog(mainWindow, document);  // throws "Invalid task ID!" without task 1
//   dialog.exec();

#include "widgets/KvtModalDialog.h"

#include <QDateTime>

#include "model/CalendarTypes.h"

class IDocument;
class ITask;
class QLabel;

class CStatisticDlg : public CKvtModalDialog {
public:
    CStatisticDlg(QWidget *parent, IDocument *document);

    // The value label with that object name ("currentStart", "baseLineCost", ...), or null.
    QLabel *valueLabel(const QString &name) const;

    // The value formats of the dialog. A date reads "Mon Jan 4 08:00:00 2027" (English names, no
    // time zone).
    static QString dateText(const QDateTime &date);
    static QString durationText(Duration value);
    static QString costText(double cost);
    static QString percentText(int percent);

private:
    void fill(ITask *task);

    IDocument *m_document;  // not owned
};
