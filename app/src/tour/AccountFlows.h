#pragma once

#include "tour/TourDriver.h"

#include <QList>

// The tour's account screens and settings.
class AccountFlows {
public:
    // Its part through the account screens and the settings (login, registration, password change,
    // language and tutorial).
    static QList<TourDriver::Step> accountFlows();
};
