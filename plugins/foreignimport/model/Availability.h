#pragma once

// One entry of a resource's availability: the units available up to its time stamp, from the
// previous entry's time stamp on. Units are 100 times a percentage (10000 is full time).

#include "plugins/foreignimport/model/CivilTime.h"
#include "plugins/foreignimport/model/ModelObject.h"

namespace FPM {

class CAvailabilities;

class CAvailability : public TModelObject<CAvailabilities> {
public:
    TTime GetTimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(TTime t) { m_timeStamp = t; }
    double GetAvailabilityUnit() const { return m_units; }
    void SetAvailabilityUnit(double units) { m_units = units; }

private:
    TTime m_timeStamp = 0;
    double m_units = 0.0;
};

}  // namespace FPM
