#pragma once

#include "screen/editing/EditingScreen.h"

// A new company of the logged-in user: name, company number, description and job offers. Once the service
// has created it, its record is loaded, the login refreshed (so it joins "My companies") and its hub opens.
class NewItemScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString nazev MEMBER m_nazev NOTIFY inputsChanged)
    Q_PROPERTY(QString ico MEMBER m_ico NOTIFY inputsChanged)
    Q_PROPERTY(QString popis MEMBER m_popis NOTIFY inputsChanged)
    Q_PROPERTY(bool jobs MEMBER m_jobs NOTIFY inputsChanged)
    Q_PROPERTY(QString prace READ prace NOTIFY inputsChanged)

public:
    static inline const QString PATH = QStringLiteral("/mobileUpload2.0.2.php");

    explicit NewItemScreen(QQuickItem* parent = nullptr);

    QString prace() const { return m_jobs ? QStringLiteral("1") : QStringLiteral("0"); }

    Q_INVOKABLE void saveInfo();

protected:
    QVariantMap texts() const override;
    QString screenTitle() const override;
    QString backTarget() const override;

private:
    void upComplete(const QByteArray& replyBody);
    void upError();

    QString m_nazev;
    QString m_ico;
    QString m_popis;
    bool m_jobs = false;
};
