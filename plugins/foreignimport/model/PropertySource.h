#pragma once

// How the project reads a file's property map without knowing the import layer: a property is
// found by its id or by its full 8-byte key and read through typed reads. The import layer
// implements both over its property streams; tests use fakes.

#include <cstdint>
#include <memory>
#include <string>

#include "plugins/foreignimport/model/CivilTime.h"

namespace FPM {

// One property's value, read from a position that starts at 0.
class IPropertyValue {
public:
    virtual ~IPropertyValue() = default;
    virtual std::int64_t Size() const = 0;
    virtual std::int64_t Tell() const = 0;
    // Moves to an offset from the value's start; false (position unchanged) outside 0 .. Size.
    virtual bool Seek(std::int64_t offset) = 0;
    // Each read answers false, leaving the output alone, when the value ends too early.
    virtual bool ReadShort(std::int16_t &value) = 0;
    virtual bool ReadInt(std::int32_t &value) = 0;
    virtual bool ReadDouble(double &value) = 0;
    // A date as the file stores it, as a time value.
    virtual bool ReadFileDate(TTime &value) = 0;
    // A text up to its terminator or the value's end.
    virtual bool ReadString(std::wstring &value) = 0;
};

class IPropertySource {
public:
    virtual ~IPropertySource() = default;
    // True when the stream the properties come from holds nothing at all.
    virtual bool IsEmpty() const = 0;
    // The value of a property, or null when the property is absent.
    virtual std::unique_ptr<IPropertyValue> GetItem(int id) const = 0;
    virtual std::unique_ptr<IPropertyValue> GetItemByKey(std::uint64_t key) const = 0;
};

}  // namespace FPM
