#pragma once
// CConflictDlg: the small modal warning that a task's constraint cannot be kept together with its
// links. It names the task, says under the caption what each constraint meets (the task and the
// predecessor whose link is not kept, when the engine gives such lines), shows a warning picture
// and lets the user switch such warnings off through the global setting "@show_schedule_warnings"
// (ticking the box writes false at once, unticking writes true back). Like the program's message
// boxes it stays on top, so that it never waits unseen behind the main window.
//
// CConflictDialogReporter is the engine's conflict reporter that shows this dialog; the
// application installs it with setDefaultConflictReporter at start-up.

#include "engine/IConflictReporter.h"

#include <QDialog>
#include <QStringList>

class IConfig;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class CConflictDlg : public QDialog {
    Q_OBJECT

public:
    // configuration is not owned and may be null (then nothing is read or written).
    CConflictDlg(IConfig *configuration, const QString &taskName, QWidget *parent = nullptr);
    // With the lines that say what each constraint meets, shown under the caption.
    CConflictDlg(IConfig *configuration, const QString &taskName, const QStringList &lines, QWidget *parent = nullptr);

    QCheckBox *showCheckBox() const { return m_showCheckBox; }

private slots:
    void showdialogAgane(bool doNotShow);

private:
    void setupUi(const QString &taskName, const QStringList &lines);

    IConfig *m_configuration;  // not owned
    QVBoxLayout *m_layout = nullptr;
    QLabel *m_caption = nullptr;
    QScrollArea *m_linesArea = nullptr;  // holds m_lines; hidden without lines
    QLabel *m_lines = nullptr;           // what each constraint meets
    QLabel *m_picture = nullptr;
    QCheckBox *m_showCheckBox = nullptr;
    QPushButton *m_okButton = nullptr;
};

class CConflictDialogReporter : public IConflictReporter {
public:
    // Shows the dialog modally without a parent; its answer does not change the schedule.
    void reportConflict(IConfig *configuration, const QString &taskName) override;
    void reportConflicts(IConfig *configuration, const QString &taskNames, const QStringList &lines) override;
};
