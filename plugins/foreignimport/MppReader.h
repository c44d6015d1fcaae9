#pragma once
// The table readers of a foreign project file, one per table and format, run by the file open in
// a fixed order. Each fills the project from the tables below the root entry; the reader object
// keeps no state between them except the position it last read, which names the table, row and
// field when a read throws.

#include <QString>

class CExtProjManager;
class CVMPProtection;
class CompoundEntry;

namespace FPM {
class CProject;
}

class CMppReader {
public:
    // What a reader was reading: the table, the row's unique id and the field.
    struct Position {
        QString table;
        int rowUniqueId = -1;
        QString field;
    };

    bool ReadCalendarsMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &,
                           bool poolMode, bool addAlways);
    bool ReadResourcesMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    bool ReadTasksMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    bool ReadConstraintsMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    bool ReadAssignmentsMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    bool ReadTablesMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &);
    bool ReadFiltersMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &);
    bool ReadGroupingsMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &);

    bool ReadCalendarsMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &,
                            bool poolMode, bool addAlways);
    bool ReadResourcesMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    bool ReadTasksMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    bool ReadConstraintsMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    bool ReadAssignmentsMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    bool ReadTablesMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &);
    bool ReadFiltersMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &);
    bool ReadGroupingsMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &);

    const Position &GetPosition() const { return m_position; }

protected:
    Position m_position;
};
