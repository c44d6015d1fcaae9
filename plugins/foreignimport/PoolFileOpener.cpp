#include "plugins/foreignimport/PoolFileOpener.h"

#include "plugins/foreignimport/CompObj.h"
#include "plugins/foreignimport/CompoundFile.h"
#include "plugins/foreignimport/ExtProjManager.h"
#include "plugins/foreignimport/FileStream.h"
#include "plugins/foreignimport/MppReader.h"
#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/Protection.h"

namespace {

class PoolFile : public FPM::IPoolFile {
public:
    PoolFile(CMppReader &reader) : m_reader(reader), m_container(&m_file) {}

    bool open(const std::wstring &path) {
        if (!m_file.Open(QString::fromStdWString(path)) || !m_container.Open() || !m_container.GetRoot())
            return false;
        m_root = m_container.GetRoot();
        CompoundEntry *compObjEntry = m_root->Find(QChar(1) + QStringLiteral("CompObj"));
        CVCompObj compObj;
        if (!compObjEntry || !compObj.Read(*compObjEntry->GetStream()))
            return true;
        if (compObj.GetClipboardFormat() == "MSProject.MPP9")
            m_format = Format::Version9;
        else if (compObj.GetClipboardFormat() == "MSProject.MPP12")
            m_format = Format::Version12;
        else
            return true;
        CompoundEntry *props = m_root->Find(m_format == Format::Version9 ? QStringLiteral("Props9") : QStringLiteral("Props12"));
        if (!props || !props->GetStream()->IsOpen())
            return true;
        m_props = std::make_unique<CVPropsMap>(props->GetStream(), nullptr);
        if (!m_props->Load(false)) {
            m_props.reset();
            return true;
        }
        if (m_format == Format::Version9)
            m_protection = std::make_unique<CVMP9Protection>(*m_props);
        else
            m_protection = std::make_unique<CVMP12Protection>(*m_props);
        return true;
    }

    Format GetFormat() const override { return m_format; }
    bool HasProperties() const override { return m_protection != nullptr; }
    bool IsProtected() const override { return !m_protection || m_protection->IsProtected(); }
    bool CheckPassword(const std::wstring &password) override {
        return m_protection && m_protection->CheckPassword(QString::fromStdWString(password));
    }
    bool LoadLinks(FPM::IPoolNode &node) override {
        // A pool without inserted projects has no table of them: its links load all the same.
        auto *manager = dynamic_cast<CExtProjManager *>(&node);
        bool mapsLoaded = false;
        if (manager && m_protection)
            manager->LoadLinks(*m_root, *m_protection, &mapsLoaded);
        return mapsLoaded;
    }
    void ReadCalendars(FPM::CProject &project, FPM::IPoolNode &node) override {
        auto *manager = dynamic_cast<CExtProjManager *>(&node);
        if (!manager || !m_protection)
            return;
        if (m_format == Format::Version9)
            m_reader.ReadCalendarsMPP9(project, *m_protection, *m_root, *manager, true, false);
        else
            m_reader.ReadCalendarsMPP12(project, *m_protection, *m_root, *manager, true, false);
    }
    void ReadResources(FPM::CProject &project, FPM::IPoolNode &node) override {
        auto *manager = dynamic_cast<CExtProjManager *>(&node);
        if (!manager || !m_protection)
            return;
        if (m_format == Format::Version9)
            m_reader.ReadPoolResourcesMPP9(project, *m_protection, *m_root, *manager);
        else
            m_reader.ReadPoolResourcesMPP12(project, *m_protection, *m_root, *manager);
    }

private:
    CMppReader &m_reader;
    CVFileIOStream m_file;
    CompoundFile m_container;
    CompoundEntry *m_root = nullptr;
    Format m_format = Format::Other;
    std::unique_ptr<CVPropsMap> m_props;
    std::unique_ptr<CVMPProtection> m_protection;
};

}  // namespace

std::unique_ptr<FPM::IPoolFile> CPoolFileOpener::Open(const std::wstring &path) {
    auto file = std::make_unique<PoolFile>(m_reader);
    if (!file->open(path))
        return nullptr;
    return file;
}
