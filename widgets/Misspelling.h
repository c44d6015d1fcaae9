#pragma once
// CMisspelling: one misspelled word found in a text field of a task or resource, as the spelling
// check of a project collects them. The word is fieldText.mid(start, length); fieldText is the
// field's whole text, kept up to date while words of the same field are corrected.

#include "fields/ColumnTypes.h"
#include "model/DBOID.h"

#include <QString>

#include <vector>

struct CMisspelling {
    enum Kind { Task = 1, Resource = 2 };

    int kind = Task;          // Task or Resource
    e_ColumnType field = 0;   // the field the word was found in
    int start = 0;            // position of the word in fieldText
    int length = 0;           // length of the word
    QString fieldText;        // the whole text of the field
    DBOID object;             // the task or resource

    QString word() const { return fieldText.mid(start, length); }
    // Whether both records stand in the same field of the same object.
    bool sameFieldAs(const CMisspelling &other) const {
        return kind == other.kind && field == other.field && object == other.object;
    }
};

using CMisspellings = std::vector<CMisspelling>;
