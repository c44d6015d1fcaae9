#pragma once

// A column of a view table: the field it shows, its width, alignments and title. A new column
// wraps its text.

#include "plugins/foreignimport/model/Fields.h"
#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CTableFields;

class CTableField : public TModelObject<CTableFields> {
public:
    // Values as the readers derive them from the file.
    enum eTextAlign { eLeft = 0, eCenter = 1, eRight = 2 };

    FPM_FIELD(unsigned, Field, 0)
    FPM_FIELD(unsigned, Width, 0)
    FPM_FIELD(int, AllignTitle, eLeft)
    FPM_FIELD(int, AllignData, eLeft)
    FPM_TEXT(Title)
    FPM_FIELD(bool, AutoWrap, true)
};

}  // namespace FPM
