#pragma once

#include "tour/TourDriver.h"

#include <QList>

// The tour's browsing: the start, the home list, a company's detail, the pulls, the footer's map, the menu,
// the search (its suggestions, recent searches, open now and the map's search: SearchFlows) and the map
// page.
class BrowsingFlows {
public:
    // The start of a fresh installation: the waiting screen, the tutorial over the home list, the list.
    static QList<TourDriver::Step> startFlows();
    // The tour of the app's main flows, from the start on.
    static QList<TourDriver::Step> mainFlows();
    // A search that finds nothing, from the home list: the open search is closed with its cross first,
    // the word typed anew; then the same with job offers only, whose hint differs.
    static QList<TourDriver::Step> nothingFoundFlows();
    // Its part on the map page, after the account flows: a search that finds nothing (now in English), a
    // pin's card, a company opened from the map and the map shown again on the way back.
    static QList<TourDriver::Step> mapFlows();
    // Opens the search from the home list and searches for `word`, typed as a user types, among the
    // companies with job offers only when `jobsOnly` (the switch is off when the search opens).
    static void search(TourDriver& t, const QString& word, bool jobsOnly = false);
};
