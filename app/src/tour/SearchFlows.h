#pragma once

#include "tour/TourDriver.h"

#include <QList>

// The tour's search beyond the results: suggestions while typing, the recent searches, the open-now
// filter in the search and on the list, and the search on the map with "search this area".
class SearchFlows {
public:
    // From the open search of the steps before; ends with the search open again over the list.
    static QList<TourDriver::Step> searchFlows();
};
