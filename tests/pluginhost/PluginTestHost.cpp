/*
 * Test doubles and helpers that make plug-in hosting observable: engine and factory calls become
 * strings in call order, module files are placed in a temporary folder, and the dynamic loader is
 * asked what is still loaded.
 */
#include "tests/pluginhost/PluginTestHost.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>

#include "pluginhost/PluginText.h"

namespace kvt::test {

void RecordingAppEngine::openDocument(const CPluginString &path) { events << plugin::fromPluginUtf8(path); }

namespace {
class NullGuiEngine : public plugin::IGuiEngine {
public:
    std::list<CPluginString> getMenuTitles() override { return {}; }
    plugin::IMenu *insertMenu(const CPluginString &, const CPluginString &, const CPluginString &) override {
        return nullptr;
    }
    plugin::IMenu *insertTopLevelMenu(const CPluginString &, const CPluginString &) override { return nullptr; }
    plugin::IMenu *createMenu(const CPluginString &) override { return nullptr; }
    plugin::IToolBar *createToolBar(const CPluginString &) override { return nullptr; }
    plugin::IAction *createAction(const CPluginString &) override { return nullptr; }
};
}  // namespace

plugin::IGuiEngine *RecordingGuiFactory::create() {
    m_events << QStringLiteral("gui-created");
    return new NullGuiEngine;
}

void RecordingGuiFactory::destroy(plugin::IGuiEngine *engine) {
    m_events << QStringLiteral("gui-deleted");
    // Only engines made by create() may come here: the downcast is unchecked, and it deletes
    // through the concrete type.
    delete static_cast<NullGuiEngine *>(engine);
}

QString ModulesFolder::fixture(const QString &name) {
    return QStringLiteral(KVT_FIXTURE_MODULES_DIR "/") + name + QStringLiteral(".so");
}

QString ModulesFolder::add(const QString &fixtureName, const QString &fileName) {
    const QString target = m_dir.file(fileName);
    // QFile::copy refuses to overwrite, so an earlier file of that name has to go first for a
    // module to be replaced.
    QFile::remove(target);
    QFile::copy(fixture(fixtureName), target);
    return target;
}

QString ModulesFolder::write(const QString &fileName, const QByteArray &bytes) {
    const QString target = m_dir.file(fileName);
    writeFile(target, bytes);
    return target;
}

bool isLibraryResident(const QString &path) {
    // RTLD_NOLOAD yields a handle only if the library is already loaded, so asking never loads it.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    // A successful dlopen adds a reference even with RTLD_NOLOAD; unreleased, it would keep the
    // library resident.
    dlclose(handle);
    return true;
}

}  // namespace kvt::test
