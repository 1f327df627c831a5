#include "data/AlertPresenter.h"
#include "data/AppState.h"
#include "data/AppStateData.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAlerts, "velmora.alerts")

// The one alert slot. There is no queue: the present flag guards the slot, and a timer of an earlier alert
// removes whatever timed alert or waiting icon is current when it fires. A question is not the timer's to
// close: it stays until it is answered, replaced or removed.

namespace {

void present(const QString& message, const QString& title)
{
    AppStateData& data = appStateData();
    data.alertEverShown = true;
    data.questionShown = false;
    if (!data.alertPresenter) {
        qCInfo(lcAlerts) << "alert:" << title << message;
        data.currentAlert = 0;
        return;
    }
    if (message.isEmpty() && title.isEmpty())
        data.currentAlert = data.alertPresenter->showWaitingIcon();
    else
        data.currentAlert = data.alertPresenter->showMessage(title, message, {}, nullptr);
}

} // namespace

void AppState::setAlertPresenter(AlertPresenter* presenter)
{
    appStateData().alertPresenter = presenter;
}

bool AppState::alertPresent()
{
    return appStateData().alertPresentFlag;
}

void AppState::showAlert(const QString& message, const QString& title, int duration, Callback callback)
{
    AppStateData& data = appStateData();
    if (data.alertPresentFlag)
        return;
    data.alertPresentFlag = true;
    present(message, title);
    platform().scheduler->singleShot(duration, [callback = std::move(callback)] {
        if (!appStateData().questionShown)
            removeAlert();
        if (callback)
            callback();
    });
}

void AppState::showAlertWithButtons(const QString& message, const QString& title, const QStringList& buttonLabels,
                                    const QList<Callback>& buttonFunctions)
{
    removeAlert();
    AppStateData& data = appStateData();
    if (data.alertPresentFlag)
        return;
    data.alertEverShown = true;
    if (!data.alertPresenter) {
        qCInfo(lcAlerts) << "question:" << title << message << buttonLabels;
        return;
    }
    data.questionShown = true;
    data.currentAlert = data.alertPresenter->showMessage(
        title, message, buttonLabels, [buttonFunctions](int index) {
            if (index >= 0 && index < buttonFunctions.size() && buttonFunctions[index])
                buttonFunctions[index]();
        });
}

void AppState::showAlertPostpone(const QString& message, const QString& title, Callback callback)
{
    AppStateData& data = appStateData();
    if (data.alertPresentFlag)
        return;
    data.alertPresentFlag = true;
    present(message, title);
    // The pause lets the alert be drawn before the caller's work starts.
    platform().scheduler->singleShot(200, [callback = std::move(callback)] {
        if (callback)
            callback();
    });
}

void AppState::removeAlert()
{
    AppStateData& data = appStateData();
    if (!data.alertEverShown)
        return;
    if (data.alertPresenter && data.currentAlert != 0)
        data.alertPresenter->remove(data.currentAlert);
    data.currentAlert = 0;
    data.alertPresentFlag = false;
    data.questionShown = false;
}
