/*
 * Chooses the run's steps by comparing one environment variable with three exact names.
 */
#include "tour/TourFlows.h"

#include "tour/BrowsingFlows.h"
#include "tour/OwnerFlows.h"
#include "tour/PictureFlows.h"
#include "tour/PushFlows.h"
#include "tour/TutorialPictureFlows.h"

QList<TourDriver::Step> TourFlows::flowsFromEnvironment()
{
    const QString flows = qEnvironmentVariable("VELMORA_TOUR_FLOWS");
    if (flows == QLatin1String("message"))
        return PushFlows::messageFlows();
    if (flows == QLatin1String("start"))
        return BrowsingFlows::startFlows();
    if (flows == QLatin1String("tutorial-pictures"))
        return TutorialPictureFlows::tutorialPictureFlows();
    // An unset or unknown value lands here; without a two-part VELMORA_TOUR_LOGIN,
    // pushAndTabbedFlows() adds no steps.
    return BrowsingFlows::mainFlows() + OwnerFlows::ownerFlows() + PictureFlows::pictureFlows()
           + PushFlows::pushAndTabbedFlows();
}
