#pragma once
// A task dialog launcher for tests: accepts every dialog and records what was opened.

#include "model/ITask.h"
#include "views/framework/TaskDialogLauncher.h"

#include <QStringList>

class CRecordingTaskLauncher : public ITaskDialogLauncher {
public:
    bool runTaskInformation(IDocument *, int task, QWidget *, bool notesPage) override {
        opened << QStringLiteral("%1 %2").arg(notesPage ? "notes" : "information").arg(task);
        return true;
    }
    bool runQuickDialog(int dialog, IDocument *, ITask *task, QWidget *) override {
        opened << QStringLiteral("quick %1 %2").arg(dialog).arg(task->GetNumber());
        return true;
    }
    QStringList opened;
};
