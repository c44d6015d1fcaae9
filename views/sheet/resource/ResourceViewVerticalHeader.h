#pragma once
// CResourceViewVerticalHeader: the row header of the resource sheet. Its row menu offers the
// resource sheet's commands: Cut, Copy, Paste | Insert, Delete | Go To, Find, Replace | Resource
// Information, Resource Notes.

#include "views/sheet/table/BaseViewVerticalHeader.h"

class CResourceViewVerticalHeader : public CBaseViewVerticalHeader {
    Q_OBJECT

public:
    using CBaseViewVerticalHeader::CBaseViewVerticalHeader;
    void buildRowMenu(IMainFrame *frame) override;
};
