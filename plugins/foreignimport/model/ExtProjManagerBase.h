#pragma once

// The project's hold on the import layer's manager of linked files (the node tree of inserted
// projects and pools). The model knows it only through this base; the file open installs the
// manager and the project deletes it.

namespace FPM {

class CExtProjManagerBase {
public:
    CExtProjManagerBase() = default;
    CExtProjManagerBase(const CExtProjManagerBase &) = delete;
    CExtProjManagerBase &operator=(const CExtProjManagerBase &) = delete;
    virtual ~CExtProjManagerBase() = default;
};

}  // namespace FPM
