#pragma once

// What an import left out: each kind of skipped item with how often it was skipped, so that the
// user learns what the converted project lacks.

#include <map>
#include <string>

namespace FPM {

class CImportReport {
public:
    void Skip(const std::wstring &kind, int count = 1) { m_skipped[kind] += count; }
    int SkippedCount(const std::wstring &kind) const {
        const auto found = m_skipped.find(kind);
        return found == m_skipped.end() ? 0 : found->second;
    }
    const std::map<std::wstring, int> &Skipped() const { return m_skipped; }
    void Clear() { m_skipped.clear(); }

private:
    std::map<std::wstring, int> m_skipped;  // kind -> count
};

}  // namespace FPM
