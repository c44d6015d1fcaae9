#pragma once
// Test side of the plug-in host: a modules folder filled with fixture modules, an application
// engine that records what the modules report, and a GUI engine factory that records its engines.

#include <QString>
#include <QStringList>

#include <memory>

#include "pluginhost/IPluginEngine.h"
#include "tests/support/TestSupport.h"

namespace kvt::test {

// Records every openDocument call (the fixtures' life events) in order.
class RecordingAppEngine : public plugin::IAppEngine {
public:
    void openDocument(const CPluginString &path) override;
    bool saveDocument(const CPluginString &) override { return false; }
    CPluginString getActiveDocumentUuid() override { return CPluginString(); }
    CPluginString getActiveDocumentPath() override { return CPluginString(); }
    CPluginString getLanguageLocale() override { return "en"; }

    QStringList events;
};

// Hands out GUI engines that make nothing, and logs "gui-created" and "gui-deleted".
class RecordingGuiFactory : public plugin::IGuiEngineFactory {
public:
    explicit RecordingGuiFactory(QStringList &events) : m_events(events) {}
    plugin::IGuiEngine *create() override;
    void destroy(plugin::IGuiEngine *engine) override;

private:
    QStringList &m_events;
};

// A temporary modules folder.
class ModulesFolder {
public:
    // The absolute path of a built fixture module ("Good" -> ".../fixtures/Good.so").
    static QString fixture(const QString &name);

    QString path() const { return m_dir.path(); }
    // Copies a fixture module into the folder under a file name of its own; returns its path.
    QString add(const QString &fixtureName, const QString &fileName);
    // Copies a fixture under its own file name.
    QString add(const QString &fixtureName) { return add(fixtureName, fixtureName + QStringLiteral(".so")); }
    // Writes a plain file into the folder.
    QString write(const QString &fileName, const QByteArray &bytes = "data");

private:
    TempDir m_dir;
};

// Whether the dynamic loader still holds the library at that path.
bool isLibraryResident(const QString &path);

}  // namespace kvt::test
