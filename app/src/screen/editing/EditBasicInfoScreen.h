#pragma once

#include "screen/editing/EditingScreen.h"

// Name, company number, description, job offers and visibility of the edited company.
class EditBasicInfoScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    // The inputs, filled from the record when the screen is built.
    Q_PROPERTY(QString nazev MEMBER m_nazev NOTIFY inputsChanged)
    Q_PROPERTY(QString ico MEMBER m_ico NOTIFY inputsChanged)
    Q_PROPERTY(QString popis MEMBER m_popis NOTIFY inputsChanged)
    Q_PROPERTY(bool jobs MEMBER m_jobs NOTIFY inputsChanged)
    Q_PROPERTY(bool hidden MEMBER m_hidden NOTIFY inputsChanged)
    Q_PROPERTY(QString prace READ prace NOTIFY inputsChanged)

public:
    explicit EditBasicInfoScreen(QQuickItem* parent = nullptr);

    QString prace() const { return m_jobs ? QStringLiteral("1") : QStringLiteral("0"); }

    Q_INVOKABLE void saveInfo();

protected:
    QVariantMap texts() const override;
    QString screenTitle() const override;
    void build() override;

private:
    void upComplete();
    void upError();

    QString m_nazev;
    QString m_ico;
    QString m_popis;
    bool m_jobs = false;
    bool m_hidden = false;
};
