#pragma once

#include "screen/EditingScreen.h"

// The edited company's current offer text, saved with the offer date; with the switch on, the followers
// get the text as a message once the save has completed. The save goes on when the owner leaves the
// screen; meanwhile the hub refuses a second one (AppState::isUploadingOffer).
class EditCompanyOfferScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString nabidka MEMBER m_nabidka NOTIFY inputsChanged)
    Q_PROPERTY(bool pushToggle MEMBER m_pushToggle NOTIFY inputsChanged)
    // Messages to followers belong to premium: the switch is off and disabled without it.
    Q_PROPERTY(bool pushAllowed READ pushAllowed NOTIFY inputsChanged)
    // One save per opening of the screen.
    Q_PROPERTY(bool saveEnabled READ saveEnabled NOTIFY saveEnabledChanged)

public:
    explicit EditCompanyOfferScreen(QQuickItem* parent = nullptr);

    bool pushAllowed() const { return m_pushAllowed; }
    bool saveEnabled() const { return m_saveEnabled; }
    QVariantMap texts() const override;

    Q_INVOKABLE void saveInfo();

signals:
    void inputsChanged();
    void saveEnabledChanged();

protected:
    QString screenTitle() const override;
    void build() override;

private:
    QString m_nabidka;
    bool m_pushToggle = false;
    bool m_pushAllowed = false;
    bool m_saveEnabled = true;
};
