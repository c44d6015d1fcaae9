#pragma once
// The resource-pool module Sheddle in the real main window: loaded from the program's modules
// folder for a test, HOME at a temporary folder (the shared-resources folder lives there), the
// Share Resources prompts answered, and project files made from the shared test files by
// kvt-tool.

#include "app/mainwindow/SharedResourcesPrompts.h"
#include "engine/Document.h"
#include "pluginhost/PluginManager.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <string>

namespace kvt::test {

inline const QString kSheddleModule = QStringLiteral(KVT_RESOURCEPOOL_MODULES_DIR "/Sheddle.so");

struct SharePrompts : ISharedResourcesPrompts {
    QString name;
    bool shareOwn = true;
    QStringList offered;  // the share names the dialog was given
    bool askShareResources(QWidget *, const QStringList &sharedFiles, QString &pool, bool &precedence,
                           bool &shareOwnResources) override {
        offered = sharedFiles;
        pool = name;
        precedence = true;
        shareOwnResources = shareOwn;
        return true;
    }
    bool askItem(QWidget *, const QString &, const QString &, const QStringList &items, QString &chosen) override {
        chosen = items.value(0);
        return true;
    }
};

// SharePrompts answer the sharing dialogs for as long as this lives.
struct SharePromptsInstalled {
    std::shared_ptr<SharePrompts> prompts = std::make_shared<SharePrompts>();
    std::shared_ptr<ISharedResourcesPrompts> previous = setSharedResourcesPrompts(prompts);
    ~SharePromptsInstalled() { setSharedResourcesPrompts(previous); }
};

// The shared test file (under mspdi/) imported by kvt-tool into a project file of the folder;
// empty, with the reason in skip, when that failed.
inline QString imported(const TempDir &dir, const QString &xml, const QString &name, std::string &skip) {
    const QString source = testDataDir() + QStringLiteral("/mspdi/") + xml;
    if (!QFileInfo::exists(source)) {
        skip = testDataSkipReason(source);
        return {};
    }
    QProcess tool;
    tool.start(QStringLiteral(KVT_TOOL_PATH), {QStringLiteral("import"), source, dir.file(name)});
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0) {
        skip = "kvt-tool import failed";
        return {};
    }
    return dir.file(name);
}

// HOME at a temporary folder (the shared-resources folder lives there); auto-saved copies stay in
// the folder they went to before, since the run holds their locks until it ends.
struct TemporaryHome {
    TempDir dir;
    QByteArray previous = qgetenv("HOME");
    TemporaryHome() {
        CBaseDocument::SetAutoSaveFolder(CBaseDocument::AutoSaveFolder());
        qputenv("HOME", dir.path().toUtf8());
    }
    ~TemporaryHome() {
        qputenv("HOME", previous);
        CBaseDocument::SetAutoSaveFolder(QString());
    }
};

// The module loaded from the program's modules folder for one test.
struct SheddleLoaded {
    bool loaded = false;
    SheddleLoaded() {
        CPluginManager::instance().setModulesFolder(QStringLiteral(KVT_RESOURCEPOOL_MODULES_DIR));
        loaded = CPluginManager::instance().loadPlugin(kSheddleModule);
    }
    ~SheddleLoaded() {
        CPluginManager::instance().unloadPlugin(QStringLiteral("Resource Sharing"));
        CPluginManager::instance().setModulesFolder(QString());
    }
};

}  // namespace kvt::test
