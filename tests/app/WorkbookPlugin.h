#pragma once
// The spreadsheet plug-in as the program loads it: the built program's modules folder set while a
// ProgramModules lives, and a WorkbookOpener standing in for the desktop's program for workbooks,
// which records what an export would have opened instead of opening it.

#include "pluginhost/PluginManager.h"

#include <QDesktopServices>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace kvt::test {

// The modules folder of the built program, set before the main window loads its plug-ins.
struct ProgramModules {
    ProgramModules() { CPluginManager::instance().setModulesFolder(QStringLiteral(KVT_PROGRAM_MODULES_DIR)); }
    ~ProgramModules() { CPluginManager::instance().setModulesFolder(QString()); }
    ProgramModules(const ProgramModules &) = delete;
    ProgramModules &operator=(const ProgramModules &) = delete;
};

class WorkbookOpener : public QObject {
    Q_OBJECT

public:
    WorkbookOpener() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~WorkbookOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList opened;

public slots:
    void open(const QUrl &url) { opened << url.toLocalFile(); }
};

}  // namespace kvt::test
