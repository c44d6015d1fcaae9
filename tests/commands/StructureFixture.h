#pragma once
// The commands fixture on an engine whose calendar edits are complete: when the engine's own
// addCalendar is not offered, a stand-in writes the calendar as the calendar edits do (its
// Calendars row, a standard week and seven day calendars that use the base, in one notifying
// storage step named "Add Calendar").

#include "CommandsFixture.h"

namespace kvt::test {

class StructureFixture : public CommandsFixture {
protected:
    void SetUp() override;
    // Every table of the document (the undo log left out), for comparing states.
    QStringList dump();
};

}  // namespace kvt::test
