/*
 * Edits a company's street, city, psc and coordinates as text and saves them. The fields start
 * from the stored record, getGPS replaces just the two coordinates with the device's position, and
 * nothing is sent until saveInfo puts all five values into a save request.
 */
#include "screen/editing/EditAddressScreen.h"

#include "data/AppState.h"
#include "data/languages/ILanguage.h"
#include "data/languages/L.h"
#include "data/service/CompanySaveRequest.h"
#include "data/types/Company.h"

EditAddressScreen::EditAddressScreen(QQuickItem* parent)
    : EditingScreen(parent)
{
}

QString EditAddressScreen::screenTitle() const
{
    return L::current().ADDRESS_GPS();
}

void EditAddressScreen::build()
{
    if (const Company* company = viewModel()) {
        m_street = company->street();
        m_city = company->city();
        m_psc = company->psc();
        // The gps point keeps latitude in x and longitude in y; swapping them would move the
        // company.
        m_lat = CompanySaveRequest::coordinateText(company->gps().x());
        m_lon = CompanySaveRequest::coordinateText(company->gps().y());
        emit inputsChanged();
    }
}

void EditAddressScreen::getGPS()
{
    // Index 0 is latitude and 1 longitude. value() yields 0 for an index the list lacks, where
    // operator[] would be out of range.
    const QList<double> location = AppState::getLocation();
    m_lat = ServiceRequest::numberText(location.value(0));
    m_lon = ServiceRequest::numberText(location.value(1));
    emit inputsChanged();
}

void EditAddressScreen::saveInfo()
{
    if (!viewModel())
        return;
    CompanySaveRequest save(*viewModel());
    save.ulice = m_street;
    save.mesto = m_city;
    save.psc = m_psc;
    save.gpsLat = m_lat;
    save.gpsLon = m_lon;
    // A failure shows its title and leaves the typed fields as they are, so the owner can save
    // again without retyping.
    sendSave(save.build(CompanySaveRequest::Variant::Plain),
             [this] { reloadThenReturn(L::current().SUCCESSFULLY_SAVED(), 1500); },
             [] { showTimedTitle(L::current().FAILED(), 1500); });
}

QVariantMap EditAddressScreen::texts() const
{
    const ILanguage& t = L::current();
    QVariantMap map = EditingScreen::texts();
    map.insert({{QStringLiteral("street"), t.STREET() + QLatin1Char(':')},
                {QStringLiteral("city"), t.CITY() + QLatin1Char(':')},
                {QStringLiteral("zip"), t.ZIP() + QLatin1Char(':')},
                {QStringLiteral("disclaimer"), t.GPS_DISCLAIMER()},
                {QStringLiteral("refresh"), t.REFRESH_GPS()},
                {QStringLiteral("latitude"), t.LATITUDE()},
                {QStringLiteral("longitude"), t.LONGITUDE()}});
    return map;
}
