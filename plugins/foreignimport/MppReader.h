#pragma once
// The table readers of a foreign project file, one per table and format, run by the file open in
// a fixed order. Each fills the project from the tables below the root entry; the reader object
// keeps no state between them except the position it last read, which names the table, row and
// field when a read throws.

#include <QString>

class CExtProjManager;
class CVMPProtection;
class CompoundEntry;
class CTableStorage;

namespace FPM {
class CProject;
class CTask;
}

class CMppReader {
public:
    virtual ~CMppReader() = default;

    // What a reader was reading: the table, the row's unique id and the field.
    struct Position {
        QString table;
        int rowUniqueId = -1;
        QString field;
    };

    virtual bool ReadCalendarsMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &,
                           bool poolMode, bool addAlways);
    virtual bool ReadResourcesMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    virtual bool ReadTasksMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    virtual bool ReadConstraintsMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    virtual bool ReadAssignmentsMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    virtual bool ReadTablesMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &);
    virtual bool ReadFiltersMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &);
    virtual bool ReadGroupingsMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &);

    virtual bool ReadCalendarsMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &,
                            bool poolMode, bool addAlways);
    virtual bool ReadResourcesMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    virtual bool ReadTasksMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    virtual bool ReadConstraintsMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    virtual bool ReadAssignmentsMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &);
    virtual bool ReadTablesMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &);
    virtual bool ReadFiltersMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &);
    virtual bool ReadGroupingsMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &);

    // The resource table of a pool file, its rows placed in the pool's range of unique ids.
    bool ReadPoolResourcesMPP9(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                               CExtProjManager &node) {
        return readResources(project, protection, root, node, true, 9);
    }
    bool ReadPoolResourcesMPP12(FPM::CProject &project, CVMPProtection &protection, CompoundEntry &root,
                                CExtProjManager &node) {
        return readResources(project, protection, root, node, true, 12);
    }

    const Position &GetPosition() const { return m_position; }

    // Days that the exceptions and work weeks of one calendar table may generate, counted before
    // each is expanded (and twice, as the calendar keeps a copy); the rest is skipped and
    // reported.
    static constexpr qint64 CustomDayBudget = 250000;

protected:
    Position m_position;
    // Whether the task table holds its records in the compact layout; the assignment table of
    // the same file holds them so too.
    bool m_compactLayout = false;

private:
    bool readCalendars(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &, bool poolMode,
                       bool addAlways, int version);
    bool readResources(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &, bool pool, int version);
    bool readTasks(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &, int version);
    // Opens the file of an inserted project's task into an application of the task's own; a file
    // that does not open is reported and leaves the task its path and no subproject.
    void openSubproject(FPM::CProject &, CTableStorage &, CExtProjManager &, int uidOffset, int version, FPM::CTask &);
    bool readLinks(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &, const QString &storage);
    bool readAssignments(FPM::CProject &, CVMPProtection &, CompoundEntry &, CExtProjManager &, int version);
    bool readTables(FPM::CProject &, CVMPProtection &, CompoundEntry &, int version);
    bool readFilters(FPM::CProject &, CVMPProtection &, CompoundEntry &, int version);
    bool readGroupings(FPM::CProject &, CVMPProtection &, CompoundEntry &, int version);
};
