// The program's entry point.

#include "app/Application.h"
#include "app/mainwindow/ToolsDialogs.h"
#include "update/UpdateChecker.h"

int main(int argc, char **argv) {
    CApplication application(argc, argv);
    // The main window makes the update checker; tests build the window without it.
    CToolsDialogs::instance().makeUpdateChecker = [] { return std::make_unique<UpdateChecker>(); };
    return runApplication(application);
}
