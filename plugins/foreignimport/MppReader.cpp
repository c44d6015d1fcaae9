#include "plugins/foreignimport/MppReader.h"

// Tables not read yet: their readers leave the project as it is and let the open go on.

bool CMppReader::ReadTablesMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &) { return true; }
bool CMppReader::ReadFiltersMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &) { return true; }
bool CMppReader::ReadGroupingsMPP9(FPM::CProject &, CVMPProtection &, CompoundEntry &) { return true; }

bool CMppReader::ReadTablesMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &) { return true; }
bool CMppReader::ReadFiltersMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &) { return true; }
bool CMppReader::ReadGroupingsMPP12(FPM::CProject &, CVMPProtection &, CompoundEntry &) { return true; }
