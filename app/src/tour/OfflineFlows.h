#pragma once

#include "tour/TourDriver.h"

#include <QList>

// The tour without the service.
class OfflineFlows {
public:
    // Its part without the service, after the map of the footer: the map's offline state and its return
    // once the service answers, a company opened from the list with its stored record, and the retry.
    static QList<TourDriver::Step> offlineFlows();
};
