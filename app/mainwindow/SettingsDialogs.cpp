#include "app/mainwindow/SettingsDialogs.h"

#include "app/mainwindow/ToolsDialogs.h"
#include "dialogs/settings/LevelingDialog.h"
#include "dialogs/settings/LevelingExeptionsDialog.h"
#include "dialogs/settings/OptionsDialogEx.h"
#include "engine/IDocument.h"
#include "engine/ScheduleEngine.h"

void installSettingsDialogs() {
    CToolsDialogs &dialogs = CToolsDialogs::instance();
    dialogs.options = [](QWidget *parent, IDocument *document) {
        COptionsDialogEx dialog(parent, document);
        return dialog.exec() == QDialog::Accepted;
    };
    dialogs.leveling = [](QWidget *, IDocument *document, CResourceLeveler *leveler) {
        // A new split date comes from the engine's wall clock (the one tests fix).
        auto *engine = document ? dynamic_cast<CScheduleEngine *>(document->GetScheduleEngine()) : nullptr;
        CCommandModel::Clock clock;
        if (engine)
            clock = [engine] { return engine->wallClockNow(); };
        return showLevelingDialog(leveler, nullptr, clock);
    };
    dialogs.levelingExceptions = [](QWidget *, IDocument *document, LevelingExceptionMap *exceptions) {
        CLevelingExeptionsDialog dialog(exceptions, document ? document->GetConfig() : nullptr);
        return dialog.exec() == QDialog::Accepted;
    };
}
