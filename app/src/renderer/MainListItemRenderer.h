#pragma once

#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One company row of every company list: logo, name, rating stars, distance and offer line, from the row
// object a company gives (`listObject`). Lists recycle rows, so everything shown derives from `item` and
// follows it when the row is given another.
class MainListItemRenderer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QString name READ name NOTIFY itemChanged)
    // 0 to 5; NaN when the company has no rating.
    Q_PROPERTY(double rating READ rating NOTIFY itemChanged)
    // In place of five grey stars while nobody has rated the company; "" once somebody has.
    Q_PROPERTY(QString noRatingsText READ noRatingsText NOTIFY itemChanged)
    // "(12)" after the stars when the service says how many ratings the stars are the mean of.
    Q_PROPERTY(QString ratingsCountText READ ratingsCountText NOTIFY itemChanged)
    Q_PROPERTY(QString logoUrl READ logoUrl NOTIFY itemChanged)
    Q_PROPERTY(QString distanceText READ distanceText NOTIFY itemChanged)
    Q_PROPERTY(QString offerText READ offerText NOTIFY itemChanged)
    // Screen units: s, and the row's height of 100 × s.
    Q_PROPERTY(double displayScale READ displayScale CONSTANT)
    Q_PROPERTY(int rowHeight READ rowHeight CONSTANT)

public:
    // Follows the distance of a company that the public does not see.
    static inline const QString HIDDEN_SUFFIX = QStringLiteral(" (záznam je skrytý)");

    explicit MainListItemRenderer(QQuickItem* parent = nullptr);

    QVariantMap item() const { return m_item; }
    void setItem(const QVariantMap& item);
    QString name() const;
    double rating() const;
    QString noRatingsText() const;
    QString ratingsCountText() const;
    QString logoUrl() const;
    // The nice distance when the row has one, then the hidden suffix for a hidden company.
    QString distanceText() const;
    QString offerText() const;
    double displayScale() const;
    int rowHeight() const;

signals:
    void itemChanged();
    // The whole row was tapped.
    void tapped();

private:
    QVariantMap m_item;
};
