#pragma once

#include "tour/TourDriver.h"

#include <QList>

// The tour's table: which flows `velmora --tour` runs, in which order.
class TourFlows {
public:
    // The steps `velmora --tour` runs: messageFlows() when VELMORA_TOUR_FLOWS is "message", startFlows()
    // when it is "start", tutorialPictureFlows() when it is "tutorial-pictures", else the tour.
    static QList<TourDriver::Step> flowsFromEnvironment();
};
