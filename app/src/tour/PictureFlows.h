#pragma once

#include "tour/TourDriver.h"

#include <QList>

// The tour's pictures and premium.
class PictureFlows {
public:
    // The owner's pictures and premium, after the owner's flows: a new company and its hub without premium, the
    // hub of a company with premium reached from the menu, the crop window on a portrait photo saved and a landscape
    // photo, the offer picture's preview.
    static QList<TourDriver::Step> pictureFlows();
};
