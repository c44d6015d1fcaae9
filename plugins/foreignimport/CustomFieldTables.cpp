#include "plugins/foreignimport/CustomFieldTables.h"

#include "plugins/foreignimport/CompoundEntry.h"
#include "plugins/foreignimport/MemoryStream.h"
#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/Protection.h"
#include "plugins/foreignimport/VarDataMap.h"

CCustomFieldTables::CCustomFieldTables() : m_definitionsStream(&theNullStream) {}

CCustomFieldTables::~CCustomFieldTables() = default;

void CCustomFieldTables::Load(CompoundEntry &root, int version, CVMPProtection &protection, FPM::CProject &project,
                              QString &field) {
    CompoundEntry *data = root.Find(version == 9 ? QStringLiteral("   19") : QStringLiteral("   112"));
    if (!data || !data->IsStorage())
        return;
    CompoundEntry *propsEntry = data->Find(QStringLiteral("Props"));
    if (propsEntry && !propsEntry->IsStorage() && propsEntry->GetStream()->IsOpen()) {
        CVIStream *stream = propsEntry->GetStream();
        m_propsWindow = std::make_unique<CVMStream>(stream, 0, stream->Size(), protection.GetPropsDecrypter());
        m_projectProps = std::make_unique<CVPropsMap>(m_propsWindow.get(), nullptr);
        if (m_projectProps->Load(false)) {
            CVIStream *item = m_projectProps->GetItem(IndicatorCriteriaKey, 0);
            if (item->IsOpen()) {
                field = QStringLiteral("custom field definitions");
                LoadIndicatorCriteria(m_definitions, *item, project, version == 9);
                m_definitionsStream = item;
            }
        }
    }
    if (version != 12 || !propsEntry)
        return;
    CompoundEntry *outline = data->Find(QStringLiteral("TBkndOutlCode"));
    CompoundEntry *metaEntry = outline && outline->IsStorage() ? outline->Find(QStringLiteral("VarMeta")) : nullptr;
    CompoundEntry *dataEntry = outline && outline->IsStorage() ? outline->Find(QStringLiteral("Var2Data")) : nullptr;
    if (metaEntry && dataEntry && !metaEntry->IsStorage() && !dataEntry->IsStorage() &&
        m_outlineMeta.Load(metaEntry->GetStream())) {
        m_outlineValues = std::make_unique<CVVDataMap>(&m_outlineMeta);
        if (!m_outlineValues->Load(dataEntry->GetStream(), protection.GetVarDataDecrypter()))
            m_outlineValues.reset();
    }
}
