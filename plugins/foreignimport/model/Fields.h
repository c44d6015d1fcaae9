#pragma once

// Accessor helpers for the long field lists of tasks, resources and assignments: each macro
// declares a member with its default and its accessors. The readers fill the fields through the
// setters; texts and durations are handed out by reference or pointer, as the writers use them.

#include <array>
#include <string>

#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/Duration.h"

namespace FPM {

// Ten values of a numbered family (baseline 1 to 10, date 1 to 10, ...): value N sits at N - 1.
template <class T>
struct TNumbered {
    std::array<T, 10> values;
    explicit TNumbered(const T &init) { values.fill(init); }
    // Position 0 to 9; out of range answers the default-constructed value.
    T get(int position) const { return position >= 0 && position < 10 ? values[position] : T(); }
    void set(int position, const T &value) {
        if (position >= 0 && position < 10)
            values[position] = value;
    }
};

}  // namespace FPM

// A value with Get and Set.
#define FPM_FIELD(Type, Name, Init)                         \
public:                                                    \
    Type Get##Name() const { return m_##Name; }            \
    void Set##Name(Type value) { m_##Name = value; }       \
                                                           \
private:                                                   \
    Type m_##Name = Init;

// A text, handed out by reference.
#define FPM_TEXT(Name)                                          \
public:                                                        \
    std::wstring &Get##Name() { return m_##Name; }             \
    const std::wstring &Get##Name() const { return m_##Name; } \
                                                               \
private:                                                       \
    std::wstring m_##Name;

// A duration, handed out as a pointer to the member.
#define FPM_DURATION(Name, Init)                                \
public:                                                         \
    ::FPM::CDuration *Get##Name() { return &m_##Name; }             \
    const ::FPM::CDuration *Get##Name() const { return &m_##Name; } \
                                                                \
private:                                                        \
    ::FPM::CDuration m_##Name = Init;

// Ten numbered values Get<Name>1 .. Get<Name>10, with Get<Name>(position) and
// Set<Name>(position, value) for positions 0 to 9.
#define FPM_TEN(Type, Name, Init)                                                  \
public:                                                                           \
    Type Get##Name(int position) const { return m_##Name##s.get(position); }      \
    void Set##Name(int position, Type value) { m_##Name##s.set(position, value); } \
    Type Get##Name##1() const { return m_##Name##s.values[0]; }                   \
    Type Get##Name##2() const { return m_##Name##s.values[1]; }                   \
    Type Get##Name##3() const { return m_##Name##s.values[2]; }                   \
    Type Get##Name##4() const { return m_##Name##s.values[3]; }                   \
    Type Get##Name##5() const { return m_##Name##s.values[4]; }                   \
    Type Get##Name##6() const { return m_##Name##s.values[5]; }                   \
    Type Get##Name##7() const { return m_##Name##s.values[6]; }                   \
    Type Get##Name##8() const { return m_##Name##s.values[7]; }                   \
    Type Get##Name##9() const { return m_##Name##s.values[8]; }                   \
    Type Get##Name##10() const { return m_##Name##s.values[9]; }                  \
                                                                                  \
private:                                                                          \
    ::FPM::TNumbered<Type> m_##Name##s{Init};

// Ten numbered durations, handed out as pointers.
#define FPM_TEN_DURATIONS(Name, Init)                                                              \
public:                                                                                           \
    ::FPM::CDuration *Get##Name(int position) {                                                   \
        return position >= 0 && position < 10 ? &m_##Name##s.values[position] : nullptr;         \
    }                                                                                             \
    ::FPM::CDuration *Get##Name##1() { return &m_##Name##s.values[0]; }                           \
    ::FPM::CDuration *Get##Name##2() { return &m_##Name##s.values[1]; }                           \
    ::FPM::CDuration *Get##Name##3() { return &m_##Name##s.values[2]; }                           \
    ::FPM::CDuration *Get##Name##4() { return &m_##Name##s.values[3]; }                           \
    ::FPM::CDuration *Get##Name##5() { return &m_##Name##s.values[4]; }                           \
    ::FPM::CDuration *Get##Name##6() { return &m_##Name##s.values[5]; }                           \
    ::FPM::CDuration *Get##Name##7() { return &m_##Name##s.values[6]; }                           \
    ::FPM::CDuration *Get##Name##8() { return &m_##Name##s.values[7]; }                           \
    ::FPM::CDuration *Get##Name##9() { return &m_##Name##s.values[8]; }                           \
    ::FPM::CDuration *Get##Name##10() { return &m_##Name##s.values[9]; }                          \
                                                                                                  \
private:                                                                                          \
    ::FPM::TNumbered<::FPM::CDuration> m_##Name##s{Init};
