#pragma once

#include "screen/editing/EditingScreen.h"

// The addresses of the edited company's Facebook, Instagram and Twitter profiles.
class EditSocialScreen : public EditingScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString facebook MEMBER m_facebook NOTIFY inputsChanged)
    Q_PROPERTY(QString instagram MEMBER m_instagram NOTIFY inputsChanged)
    Q_PROPERTY(QString twitter MEMBER m_twitter NOTIFY inputsChanged)

public:
    explicit EditSocialScreen(QQuickItem* parent = nullptr);

    Q_INVOKABLE void saveInfo();

protected:
    QVariantMap texts() const override;
    QString screenTitle() const override;
    void build() override;

private:
    QString m_facebook;
    QString m_instagram;
    QString m_twitter;
};
