#pragma once

#include "screen/editing/PictureEditingScreen.h"

// The edited company's current offer: its text and, optionally, a picture (shown whole, not cropped),
// saved with the offer date; with the switch on, the followers get the text as a message once the save
// has completed. The save goes on when the owner leaves the screen; meanwhile the hub refuses a second one
// (AppState::isUploadingOffer).
class EditCompanyOfferScreen : public PictureEditingScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString nabidka MEMBER m_nabidka NOTIFY inputsChanged)
    Q_PROPERTY(bool pushToggle MEMBER m_pushToggle NOTIFY inputsChanged)
    // Messages to followers belong to premium: the switch is off and disabled without it.
    Q_PROPERTY(bool pushAllowed READ pushAllowed NOTIFY inputsChanged)

public:
    explicit EditCompanyOfferScreen(QQuickItem* parent = nullptr);

    bool pushAllowed() const { return m_pushAllowed; }
    // The offer can be saved without a picture, but not while a chosen one is still loading.
    bool saveEnabled() const override { return !loading() && !saveStarted(); }
    QVariantMap texts() const override;

    Q_INVOKABLE void saveInfo();

protected:
    QString screenTitle() const override;
    void build() override;

private:
    QString m_nabidka;
    bool m_pushToggle = false;
    bool m_pushAllowed = false;
};
