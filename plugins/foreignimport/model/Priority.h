#pragma once

// A task's priority: the file's raw value and a level from 0 to 10.

namespace FPM {

class CPriority {
public:
    CPriority() = default;
    CPriority(const CPriority &) = default;
    CPriority &operator=(const CPriority &) = default;
    virtual ~CPriority() = default;

    // Stores the raw value (sign-extended) and its level: raw / 100 truncated toward zero, 10
    // when that is negative or above 10.
    void SetPriority(short raw) {
        m_raw = raw;
        const int q = m_raw / 100;
        m_level = (q < 0 || q > 10) ? 10 : q;
    }
    int GetPriority() const { return m_raw; }
    int GetLevel() const { return m_level; }

private:
    int m_raw = 0;
    int m_level = 4;
};

}  // namespace FPM
