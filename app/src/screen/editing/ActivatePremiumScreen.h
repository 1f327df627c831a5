#pragma once

#include "screen/editing/EditingScreen.h"

class RequestOutcome;

// The terms of premium and the owner's request for it. The service answers whether it granted ten free
// days; the premium end date itself comes back with the reloaded record.
class ActivatePremiumScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool requested READ requested NOTIFY requestedChanged)

public:
    static inline const QString PATH = QStringLiteral("/requestActivatePremium.php");

    explicit ActivatePremiumScreen(QQuickItem* parent = nullptr);

    // True once the owner has confirmed, until a refusal; the button does nothing meanwhile.
    bool requested() const { return m_paymentAlertAlreadyAccepted; }

    Q_INVOKABLE void paymentAlert();
    void paymentAlertAccepted();
    void paymentAlertRejected();

signals:
    void requestedChanged();

protected:
    QVariantMap texts() const override;
    QString screenTitle() const override;
    void build() override;

private:
    void track(const QString& event) const;
    void sendRequest();
    void showResponse(bool freeDays);
    void showRefusal(const RequestOutcome& outcome);

    bool m_paymentAlertAlreadyAccepted = false;
};
