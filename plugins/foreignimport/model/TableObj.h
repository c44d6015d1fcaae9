#pragma once

// A task or resource table of the project's views, with its columns.

#include <string>

#include "plugins/foreignimport/model/ModelObject.h"
#include "plugins/foreignimport/model/TableFields.h"

namespace FPM {

class CTablesCollection;

class CTableObj : public TModelObject<CTablesCollection> {
public:
    CTableObj() { m_fields.SetParent(this); }
    // SetApplication (of the base) stores only; the columns keep their own.
    int GetUID() const { return m_UID; }
    void SetUID(int uid) { m_UID = uid; }
    std::wstring &GetName() { return m_name; }
    const std::wstring &GetName() const { return m_name; }
    CTableFields *GetTableFields() { return &m_fields; }

private:
    int m_UID = 0;
    std::wstring m_name;
    CTableFields m_fields;
};

}  // namespace FPM
