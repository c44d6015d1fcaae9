#pragma once

// A task or resource table of the project's views, with its columns.

#include <string>

#include "plugins/foreignimport/model/Fields.h"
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
    // Deletes every column.
    void ClearTableFields() { m_fields.DeleteFields(); }

    // Values as the readers derive them from the file.
    enum eTableType { eTaskTable = 0, eResourceTable = 1 };
    FPM_FIELD(int, TableType, eTaskTable)
    FPM_FIELD(bool, ShowInMenu, true)
    FPM_FIELD(bool, LockFirstColumn, true)
    FPM_FIELD(unsigned, RowHeight, 1)

private:
    int m_UID = 0;
    std::wstring m_name;
    CTableFields m_fields;
};

}  // namespace FPM
