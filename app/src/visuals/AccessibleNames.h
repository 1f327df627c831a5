#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a screen reader says of the controls that show no text of their own (icon buttons, the heart,
// the stars, a list row), in the interface language. Read when a view binds them, so a screen built after
// a change of language speaks the new one.
class AccessibleNames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString back READ back CONSTANT)
    Q_PROPERTY(QString menu READ menu CONSTANT)
    Q_PROPERTY(QString closeMenu READ closeMenu CONSTANT)
    Q_PROPERTY(QString search READ search CONSTANT)
    Q_PROPERTY(QString clearSearch READ clearSearch CONSTANT)
    Q_PROPERTY(QString scrollToTop READ scrollToTop CONSTANT)
    Q_PROPERTY(QString listView READ listView CONSTANT)
    Q_PROPERTY(QString mapView READ mapView CONSTANT)
    Q_PROPERTY(QString call READ call CONSTANT)
    Q_PROPERTY(QString writeEmail READ writeEmail CONSTANT)
    Q_PROPERTY(QString openWeb READ openWeb CONSTANT)
    Q_PROPERTY(QString openFacebook READ openFacebook CONSTANT)
    Q_PROPERTY(QString openInstagram READ openInstagram CONSTANT)
    Q_PROPERTY(QString openTwitter READ openTwitter CONSTANT)
    Q_PROPERTY(QString showOnMap READ showOnMap CONSTANT)
    Q_PROPERTY(QString follow READ follow CONSTANT)
    Q_PROPERTY(QString followed READ followed CONSTANT)
    Q_PROPERTY(QString share READ share CONSTANT)
    Q_PROPERTY(QString enlargePicture READ enlargePicture CONSTANT)
    Q_PROPERTY(QString offerPicture READ offerPicture CONSTANT)
    Q_PROPERTY(QString close READ close CONSTANT)
    Q_PROPERTY(QString home READ home CONSTANT)
    Q_PROPERTY(QString favorites READ favorites CONSTANT)
    Q_PROPERTY(QString account READ account CONSTANT)
    Q_PROPERTY(QString refresh READ refresh CONSTANT)
    Q_PROPERTY(QString favoritesMap READ favoritesMap CONSTANT)

public:
    explicit AccessibleNames(QObject* parent = nullptr);

    QString back() const;
    QString menu() const;
    QString closeMenu() const;
    QString search() const;
    QString clearSearch() const;
    QString scrollToTop() const;
    QString listView() const;
    QString mapView() const;
    QString call() const;
    QString writeEmail() const;
    QString openWeb() const;
    QString openFacebook() const;
    QString openInstagram() const;
    QString openTwitter() const;
    QString showOnMap() const;
    QString follow() const;
    QString followed() const;
    QString share() const;
    QString enlargePicture() const;
    QString offerPicture() const;
    QString close() const;
    QString home() const;
    QString favorites() const;
    QString account() const;
    QString refresh() const;
    QString favoritesMap() const;

    // "rated 3 of 5", the score as the language writes numbers (half stars with a decimal); the text for
    // no ratings when there are none yet.
    Q_INVOKABLE QString rated(double score) const;
    // What pressing one star of the rating does.
    Q_INVOKABLE QString rate(int stars) const;
    // A company row read in one go: "name, distance, rating, offer", leaving out what the row does not show.
    Q_INVOKABLE QString companyRow(const QString& name, const QString& distance, double score,
                                   const QString& offer) const;
};
