#pragma once

// A resource's assignment to a task. It sits in two lists, its task's and its resource's; its
// parent is whichever list added it last. The resource's list deletes it.

#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CAssignments;

class CAssignment : public TModelObject<CAssignments> {
public:
    int GetUID() const { return m_UID; }
    void SetUID(int uid) { m_UID = uid; }

    // Splits a length in minutes into whole hours, minutes and rounded seconds; 60 rounded
    // seconds carry into the minutes (and 60 minutes into the hours).
    static void Duration2Interval(double minutes, long &hours, long &mins, long &seconds);

private:
    int m_UID = -1;
};

}  // namespace FPM
