#pragma once

// Windows paths as foreign project files store them (drive letters or UNC shares, backslashes),
// related to the files on this machine: how a linked file lies relative to the file that links it,
// and where that file is beside the file as it was opened here. Names compare without regard to
// case, as on the system that wrote them. Used by the project and by the import layer.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace FPM::winpath {

struct Parts {
    std::wstring root;                   // "C:" or "\\server\share"
    std::vector<std::wstring> elements;  // the names after the root
};

// The root and names of an absolute Windows path (either separator); nothing for a path without
// a drive letter or share.
std::optional<Parts> Split(const std::wstring &path);

bool SameName(const std::wstring &a, const std::wstring &b);

// The path of `toFile` relative to the folder of `fromFile`: ".\name" in the same folder,
// "..\name" one up, and so on. Nothing when the two have different roots or one has none.
std::optional<std::wstring> RelativePathTo(const std::wstring &fromFile, const std::wstring &toFile);

// The regular file that a relative Windows path (".", ".." and names, either separator) names
// from `folder`, each name matched without regard to case when it is not there as written.
std::optional<std::filesystem::path> FindFile(const std::filesystem::path &folder, const std::wstring &relative);

}  // namespace FPM::winpath
