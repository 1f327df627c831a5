#pragma once

#include "tour/TourDriver.h"

#include <QList>

// The tour's edit hub and editors.
class OwnerFlows {
public:
    // An owner's flows: the demo owner of VELMORA_TOUR_LOGIN, whom the account flows have logged
    // in: the edit hub of the first own company and every editor it opens. Empty without the variable.
    static QList<TourDriver::Step> ownerFlows();
};
