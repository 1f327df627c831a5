#pragma once

#include "tour/TourDriver.h"

#include <QList>

// The tour's message to the followers and what follows it, and the two-app test's message.
class PushFlows {
public:
    // Push and the tabbed screens, after the owner's flows: the owner follows the own premium company and
    // messages its followers from the app, the question comes up over the home screen and opens the
    // company; then favorites with the hint, their map, the map screen, the user screen, the company list
    // and the search tab's search over the home list.
    static QList<TourDriver::Step> pushAndTabbedFlows();
    // Only what an owner's second app does in the two-app test: log in (VELMORA_TOUR_LOGIN) and send
    // VELMORA_TOUR_MESSAGE to the followers of the own premium company.
    static QList<TourDriver::Step> messageFlows();
};
