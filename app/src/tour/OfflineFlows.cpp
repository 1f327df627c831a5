#include "tour/OfflineFlows.h"

#include "Main.h"
#include "data/AppState.h"
#include "data/service/ServiceHosts.h"
#include "tour/TourDriver.h"

#include <QQuickItem>
#include <QTimer>
#include <memory>

QList<TourDriver::Step> OfflineFlows::offlineFlows()
{
    // The service goes away as far as the app can tell: its requests go to a loopback port nobody serves.
    const auto service = std::make_shared<QString>();
    const auto away = [service] {
        if (service->isEmpty())
            *service = ServiceHosts::service();
        ServiceHosts::setService(QStringLiteral("http://127.0.0.1:1"));
    };
    const auto back = [service] { ServiceHosts::setService(*service); };
    return {
        // From the map of the footer (beside a tablet's list it always is); back to the list at the end.
        {QStringLiteral("map without the service"), Main::HOME_SCREEN,
         [away](TourDriver& t) {
             away();
             QMetaObject::invokeMethod(t.screen(), "loadMapPosition");
         },
         3000},
        // Nobody taps: the map loads again by itself.
        {QStringLiteral("map back with the service"), Main::HOME_SCREEN, [back](TourDriver&) { back(); }, 5000},
        {QStringLiteral("company without the service"), TourDriver::detailScreen(),
         [away](TourDriver& t) {
             away();
             if (!AppState::twoPane())
                 t.tap(t.find(QStringLiteral("leftHalf")));
             QTimer::singleShot(600, &t, [&t] { t.tapCompanyWithOffer(t.find(QStringLiteral("companyList"))); });
         },
         2500},
        {QStringLiteral("company after the retry"), TourDriver::detailScreen(),
         [back](TourDriver& t) {
             back();
             t.tap(t.find(QStringLiteral("offlineRetry")));
         },
         2500},
        {QStringLiteral("home after the company"), Main::HOME_SCREEN, [](TourDriver& t) { t.pressBackKey(); },
         1500},
    };
}
