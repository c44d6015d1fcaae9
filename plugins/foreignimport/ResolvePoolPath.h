#pragma once
// Where a linked file lies on this machine: the stored link taken relative to the project's
// stored own path and looked up from the folder the project was opened from (names without
// regard to case), else where the link says.

#include <string>

namespace FPM {
class CProject;
}

// True with the path replaced when the file is beside the project, true unchanged when it is
// where the link says, false when neither.
bool ResolvePoolPath(const FPM::CProject &project, std::wstring &path);
