#pragma once

#include "screen/editing/EditingScreen.h"

// The edited company's postal address and the coordinates the app places it at: typed, or the device's
// present position.
class EditAddressScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString street MEMBER m_street NOTIFY inputsChanged)
    Q_PROPERTY(QString city MEMBER m_city NOTIFY inputsChanged)
    Q_PROPERTY(QString psc MEMBER m_psc NOTIFY inputsChanged)
    Q_PROPERTY(QString lat MEMBER m_lat NOTIFY inputsChanged)
    Q_PROPERTY(QString lon MEMBER m_lon NOTIFY inputsChanged)

public:
    explicit EditAddressScreen(QQuickItem* parent = nullptr);

    // The device's latest position into the coordinate inputs (0 and 0 when refused, 1 and 1 without
    // geolocation); nothing is saved.
    Q_INVOKABLE void getGPS();
    Q_INVOKABLE void saveInfo();

protected:
    QVariantMap texts() const override;
    QString screenTitle() const override;
    void build() override;

private:
    QString m_street;
    QString m_city;
    QString m_psc;
    QString m_lat;
    QString m_lon;
};
