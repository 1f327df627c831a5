#pragma once

#include "tour/TourDriver.h"

#include <QList>

// The five screens the tutorial shows through its phone frame, in the interface language of the run, each
// step named after its region of the tutorial atlas ("search", "map", "fav", "notif", "comp"); the other
// steps only lead there. `./dev tutorial-pictures` runs them once per language and cuts the pictures out.
class TutorialPictureFlows {
public:
    static QList<TourDriver::Step> tutorialPictureFlows();
};
