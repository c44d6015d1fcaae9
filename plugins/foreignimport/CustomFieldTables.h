#pragma once
// What the custom fields of a table's rows are read with, besides the rows' own values: the
// custom-field definitions (with their indicator criteria) from the project's property map and,
// in format 12, the outline-code table whose entries hold the values of fields with value lists.
// Absent parts leave the definitions empty and the outline-code values null; nothing here fails.

#include "plugins/foreignimport/IndicatorCriteria.h"
#include "plugins/foreignimport/VarMetaMapVista.h"

#include <QString>

#include <memory>

class CompoundEntry;
class CVMPProtection;
class CVMStream;
class CVPropsMap;
class CVVDataMap;

namespace FPM {
class CProject;
}

class CCustomFieldTables {
public:
    CCustomFieldTables();
    ~CCustomFieldTables();
    CCustomFieldTables(const CCustomFieldTables &) = delete;
    CCustomFieldTables &operator=(const CCustomFieldTables &) = delete;

    // Reads the definitions of "   19/Props" or "   112/Props" and, in format 12, the values of
    // "   112/TBkndOutlCode". `field` names what is being read when a read throws CVIOException.
    void Load(CompoundEntry &root, int version, CVMPProtection &protection, FPM::CProject &project, QString &field);

    IndicatorCriteriaMap &Definitions() { return m_definitions; }
    // The property the definitions were read from; theNullStream without one.
    CVIStream &DefinitionsStream() { return *m_definitionsStream; }
    // The outline-code table's values; null when the table is not there.
    CVVDataMap *OutlineCodes() { return m_outlineValues.get(); }

private:
    CVIStream *m_definitionsStream;
    IndicatorCriteriaMap m_definitions;
    std::unique_ptr<CVMStream> m_propsWindow;
    std::unique_ptr<CVPropsMap> m_projectProps;
    CVVMetaMapVista m_outlineMeta;
    std::unique_ptr<CVVDataMap> m_outlineValues;
};
