#pragma once

#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Five stars that show a rating from 0 to 5 in half steps; on the detail screen they also take the
// user's rating. The view places one RatingStar per entry of `textures`.
class RatingStars : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // 0 to 5; a missing rating (NaN) counts as 0.
    Q_PROPERTY(double rating READ rating WRITE setRating NOTIFY ratingChanged)
    Q_PROPERTY(
        bool allowInteraction READ allowInteraction WRITE setAllowInteraction NOTIFY allowInteractionChanged)
    // Derived from the width, whole pixels.
    Q_PROPERTY(int starWidth READ starWidth NOTIFY layoutChanged)
    Q_PROPERTY(int gap READ gap NOTIFY layoutChanged)
    // The picture of each star, from the first.
    Q_PROPERTY(QStringList textures READ textures NOTIFY ratingChanged)

public:
    static constexpr int STAR_COUNT = 5;

    explicit RatingStars(QQuickItem* parent = nullptr);

    double rating() const { return m_rating; }
    void setRating(double rating);
    bool allowInteraction() const { return m_allowInteraction; }
    void setAllowInteraction(bool allowInteraction);
    int starWidth() const;
    int gap() const;
    QStringList textures() const;

    // "star_full", "star_half" or "star_empty" for the star at `index` (0 to 4).
    static QString textureFor(int index, double rating);

signals:
    void ratingChanged();
    void allowInteractionChanged();
    void layoutChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    double m_rating = 0;
    bool m_allowInteraction = false;
};
