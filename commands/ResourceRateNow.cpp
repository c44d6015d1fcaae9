#include "commands/ResourceRateNow.h"

#include "commands/ResourceRateCommands.h"
#include "model/IRateGroup.h"
#include "model/IResource.h"
#include "model/ResourceRate.h"

#include <QDateTime>

int resourceRatePeriodNow(const IResource &resource) {
    const IRateGroup *group = resource.GetDefaultRateGroup();
    if (!group)
        return CResourceRate::PerHour;
    // Model dates are wall-clock values kept with the UTC spec, as the engine reads the clock.
    const QDateTime local = QDateTime::currentDateTime();
    const QDateTime now(local.date(), local.time(), Qt::UTC);
    return CEditDefaultResourceRateCommand::rateInForce(group->GetRates(), now).Period;
}
