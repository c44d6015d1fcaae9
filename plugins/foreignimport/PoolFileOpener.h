#pragma once
// Resource-pool files as the project reads them: a pool file opened as a compound document with
// its format, root property map and protection, its links loaded into a node of the linked-file
// tree, and its calendars and resources read by the table readers in pool mode.

#include "plugins/foreignimport/model/ResourcePoolSource.h"

class CMppReader;

class CPoolFileOpener : public FPM::IPoolFileOpener {
public:
    // The readers are not owned and must outlive every file opened.
    explicit CPoolFileOpener(CMppReader &reader) : m_reader(reader) {}
    std::unique_ptr<FPM::IPoolFile> Open(const std::wstring &path) override;

private:
    CMppReader &m_reader;
};
