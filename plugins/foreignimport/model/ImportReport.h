#pragma once

// What an import left out: each kind of skipped item with how often it was skipped, so that the
// user learns what the converted project lacks.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace FPM {

class CImportReport {
public:
    void Skip(const std::wstring &kind, int count = 1) { m_skipped[kind] += count; }
    int SkippedCount(const std::wstring &kind) const {
        const auto found = m_skipped.find(kind);
        return found == m_skipped.end() ? 0 : found->second;
    }
    const std::map<std::wstring, int> &Skipped() const { return m_skipped; }
    // A whole sentence about what was not read, said as it stands ("12 of 40 task records could
    // not be read: ..."); each sentence once.
    void Note(const std::wstring &sentence) {
        if (std::find(m_notes.begin(), m_notes.end(), sentence) == m_notes.end())
            m_notes.push_back(sentence);
    }
    const std::vector<std::wstring> &Notes() const { return m_notes; }
    void Clear() {
        m_skipped.clear();
        m_notes.clear();
    }

private:
    std::map<std::wstring, int> m_skipped;  // kind -> count
    std::vector<std::wstring> m_notes;      // in the order they were noted
};

}  // namespace FPM
