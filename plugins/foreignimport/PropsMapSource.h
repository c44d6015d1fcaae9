#pragma once
// A loaded property map seen through the model's typed property source: each property's value is
// read from its own start, and a read past the value's end answers false instead of throwing.

#include "plugins/foreignimport/PropsMap.h"
#include "plugins/foreignimport/model/PropertySource.h"

class CPropsMapSource : public FPM::IPropertySource {
public:
    // The map is not owned and must outlive the source and every value taken from it.
    explicit CPropsMapSource(CVPropsMap &map) : m_map(map) {}

    bool IsEmpty() const override;
    std::unique_ptr<FPM::IPropertyValue> GetItem(int id) const override;
    std::unique_ptr<FPM::IPropertyValue> GetItemByKey(std::uint64_t key) const override;

private:
    CVPropsMap &m_map;
};
