#pragma once

#include "screen/tabbed/TabbedScreen.h"

#include <QVariantList>

// The followed companies, nearest first, under the tabbed header with refresh, favorites-map and invite
// buttons. Opening it tells the service the device's whole followed list (the sync); the rows come from
// the stored catalogue of the last logged-in load. A hint points once at the favorites-map button.
class FavoritesScreen : public TabbedScreen {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString title READ stripTitle CONSTANT)
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    // False until the sync has answered (or there was nothing to sync).
    Q_PROPERTY(bool listReady READ listReady NOTIFY itemsChanged)
    Q_PROPERTY(bool refreshVisible READ refreshVisible NOTIFY refreshVisibleChanged)
    Q_PROPERTY(bool helpWanted READ helpWanted NOTIFY helpWantedChanged)
    Q_PROPERTY(QString helpText READ helpText CONSTANT)

public:
    static inline const QString TITLE = QStringLiteral("Oblíbené firmy");
    static inline const QString HELP_TEXT = QStringLiteral("Své oblíbené podniky si můžeš zobrazit na mapě.");
    static inline const QString INVITATION_SUBJECT = QStringLiteral("Vyzkousejte aplikaci Kovalith®");
    static inline const QString INVITATION_BODY =
        QStringLiteral("Vyzkousejte aplikaci Kovalith®  ve svem smartphonu. Stahnete si ji nyni z webu ");

    explicit FavoritesScreen(QQuickItem* parent = nullptr);

    QString stripTitle() const { return TITLE; }
    QVariantList items() const { return m_items; }
    bool listReady() const { return m_listReady; }
    bool refreshVisible() const { return m_refreshVisible; }
    bool helpWanted() const { return m_helpWanted; }
    QString helpText() const { return HELP_TEXT; }

    // The rows of the followed companies in `catalogue`, once each, in catalogue order, each from the
    // company's latest record.
    static QVariantList rowsOf(const QJsonArray& catalogue);
    // The invitation mail's address.
    static QString invitationUrl();

    Q_INVOKABLE void rowTapped(int index);
    Q_INVOKABLE void refreshPressed();
    Q_INVOKABLE void favoritesMapPressed();
    Q_INVOKABLE void sharePressed();
    Q_INVOKABLE void helpDismissed();

signals:
    void itemsChanged();
    void refreshVisibleChanged();
    void helpWantedChanged();

protected:
    void build() override;

private:
    void syncThenList();
    void buildList();
    void setRefreshVisible(bool visible);
    static QVariantMap rowOf(const QJsonObject& stored);

    QVariantList m_items;
    bool m_listReady = false;
    bool m_refreshVisible = true;
    bool m_helpWanted = false;
};
