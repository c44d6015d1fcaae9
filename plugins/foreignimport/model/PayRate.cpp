#include "plugins/foreignimport/model/PayRate.h"

#include <QDateTime>

namespace FPM {

CPayRate::CPayRate() : m_effectiveDate(QDateTime::currentSecsSinceEpoch()) {}

CPayRate::CPayRate(TTime effectiveDate) : m_effectiveDate(effectiveDate) {}

}  // namespace FPM
